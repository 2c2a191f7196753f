// Tweens of position, scale, rotation and opacity, advanced once a frame.
#include "engine/runtime/transition.h"

#include <cmath>

#include "engine/runtime/internal.h"

namespace eng {

// Moves six numeric fields of display objects from their present values to targets over time.
// transition::to queues a tween, and runTweens advances the queue by the frame clock, with ease
// bending the progress. The cancel calls only mark tweens finished, which leaves their removal to
// the end of runTweens. field and target have to map the same index to the same property.
double ease(Easing e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (e) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return t * (2 - t);
    case Easing::InOutQuad:
      // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::InQuart:
      return t * t * t * t;
    case Easing::OutQuart: {
      double u = 1 - t;
      return 1 - u * u * u * u;
    }
    case Easing::OutElastic: {
      // At t = 1 the formula gives about 1.0005, so the ends are returned as they are.
      if (t <= 0 || t >= 1) return t;
      const double p = 0.3;
      return std::pow(2, -10 * t) * std::sin((t - p / 4) * (2 * M_PI) / p) + 1;
    }
  }
  return t;
}

static double* field(DisplayObject& o, int i) {
  switch (i) {
    case 0:
      return &o.x;
    case 1:
      return &o.y;
    case 2:
      return &o.xScale;
    case 3:
      return &o.yScale;
    case 4:
      return &o.rotation;
    default:
      return &o.alpha;
  }
}

static const std::optional<double>& target(const TweenParams& p, int i) {
  switch (i) {
    case 0:
      return p.x;
    case 1:
      return p.y;
    case 2:
      return p.xScale;
    case 3:
      return p.yScale;
    case 4:
      return p.rotation;
    default:
      return p.alpha;
  }
}

namespace transition {

TweenPtr to(const ObjectPtr& obj, TweenParams p) {
  if (!obj || obj->removed()) return nullptr;
  auto t = std::make_shared<Tween>();
  t->obj = obj;
  t->p = std::move(p);
  t->p.time = std::max(t->p.time, 0.0);
  t->start = rt().now + std::max(t->p.delay, 0.0);
  rt().tweens.push_back(t);
  return t;
}

void cancel(const TweenPtr& t) {
  if (t) t->finished = true;
}

void cancel(const DisplayObject* obj) {
  for (auto& t : rt().tweens) {
    auto o = t->obj.lock();
    if (!o || o.get() == obj) t->finished = true;
  }
}

void cancelAll() {
  for (auto& t : rt().tweens) t->finished = true;
}

}  // namespace transition

void runTweens() {
  Runtime& r = rt();
  std::vector<TweenPtr> live = r.tweens;  // tweens started by onComplete move from the next frame
  for (auto& t : live) {
    if (t->finished) continue;
    auto o = t->obj.lock();
    if (!o || o->removed()) {
      t->finished = true;
      continue;
    }
    if (r.now + 1e-6 < t->start) continue;
    // Start values are read on the first moving frame and not in to(), so a delayed tween starts
    // from wherever the object is by then.
    if (!t->begun) {
      t->begun = true;
      for (int i = 0; i < 6; ++i) t->from[i] = *field(*o, i);
    }
    double gone = r.now - t->start;
    // The end test comes first, so a time of 0 gives 1 without a division. With a time of 500 and
    // gone at 125, k is 0.25; OutQuad makes that 0.4375, and a move from 0 to 100 stands at 43.75.
    double k = gone + 1e-6 >= t->p.time ? 1 : std::max(gone / t->p.time, 0.0);
    double e = k >= 1 ? 1 : ease(t->p.easing, k);
    for (int i = 0; i < 6; ++i) {
      const auto& to = target(t->p, i);
      if (to) *field(*o, i) = t->from[i] + (*to - t->from[i]) * e;
    }
    if (k >= 1) {
      t->finished = true;
      if (t->p.onComplete) {
        // The callback is moved out so that what it captured is released after the call, even if
        // someone keeps the tween's handle.
        auto done = std::move(t->p.onComplete);
        done(*o);
      }
    }
  }
  std::erase_if(r.tweens, [](const TweenPtr& t) { return t->finished; });
}

}  // namespace eng
