// Distances are read on the screen: the camera moves the car and the house alike, so their gap
// is the road left, at the camera's scale.
#include "game/scene/helper/progress_strip.h"

#include <algorithm>
#include <memory>

#include "engine/runtime/events.h"
#include "game/globals.h"

namespace {

constexpr double kHeight = 6;

double gapOf(const eng::DisplayObject& car, const eng::DisplayObject& house) {
  const eng::Box c = car.contentBounds(), h = house.contentBounds();
  return h.xMin - (c.xMin + c.xMax) / 2;
}

}  // namespace

double progressBetween(double startDistance, double distanceLeft) {
  if (!(startDistance > 0)) return 0;
  return std::clamp(1 - distanceLeft / startDistance, 0.0, 1.0);
}

ProgressStrip addProgressStrip(eng::Group& view, const eng::ObjectPtr& car,
                               const eng::ObjectPtr& house) {
  ProgressStrip p;
  p.group = eng::newGroup(&view);
  p.group->name = "progressStrip";
  p.length = std::min(160.0, 0.34 * realW);
  p.group->x = centerX - p.length / 2;
  p.group->y = Ceiling + 10;
  auto track = eng::newRect(p.length / 2, 0, p.length, kHeight, p.group.get());
  track->setFillColor(0.1f, 0.08f, 0.2f, 0.55f);
  track->setStrokeColor(0.93f, 0.9f, 1.0f, 0.7f);
  track->strokeWidth = 1;
  auto home = eng::newCircle(p.length, 0, kHeight * 0.75, p.group.get());
  home->setFillColor(1.0f, 0.86f, 0.25f, 1);
  home->setStrokeColor(0.1f, 0.08f, 0.2f, 1);
  home->strokeWidth = 1;
  p.marker = eng::newCircle(0, 0, kHeight * 0.85, p.group.get());
  p.marker->name = "progressMarker";
  p.marker->setFillColor(0.3f, 0.78f, 0.3f, 1);
  p.marker->setStrokeColor(1, 1, 1, 1);
  p.marker->strokeWidth = 1.5;

  std::weak_ptr<eng::DisplayObject> weakCar = car, weakHouse = house, weakMarker = p.marker;
  const double length = p.length;
  // Measured at the first frame, once the camera has its scale and the car stands at the start.
  auto start = std::make_shared<double>(0);
  p.ticker = eng::addLateFrame([weakCar, weakHouse, weakMarker, length, start](double) {
    eng::ObjectPtr c = weakCar.lock(), h = weakHouse.lock(), m = weakMarker.lock();
    if (!c || !h || !m || c->removed() || h->removed() || m->removed()) return;
    const double gap = gapOf(*c, *h);
    if (*start <= 0) *start = gap;
    m->x = length * progressBetween(*start, gap);
  });
  return p;
}
