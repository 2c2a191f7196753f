// Tweens of display-object properties with easing curves.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/display/display_object.h"

namespace eng {

enum class Easing { Linear, InQuad, OutQuad, InOutQuad, InQuart, OutQuart, OutElastic };
// t in 0..1 -> eased progress; every curve gives 0 at 0 and 1 at 1.
double ease(Easing e, double t);

struct TweenParams {
  double time = 500, delay = 0;
  std::optional<double> x, y, xScale, yScale, rotation, alpha;
  Easing easing = Easing::Linear;
  std::function<void(DisplayObject&)> onComplete;
};

struct Tween;
using TweenPtr = std::shared_ptr<Tween>;

namespace transition {
TweenPtr to(const ObjectPtr& obj, TweenParams p);
void cancel(const TweenPtr& t);
void cancel(const DisplayObject* obj);  // every tween on the object
void cancelAll();
}  // namespace transition

}  // namespace eng
