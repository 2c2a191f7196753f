// The follow camera's tracking, parallax, bounds and zoom.
#include "game/libs/camera.h"

#include <algorithm>
#include <cmath>

#include "game/globals.h"  // Required for: centerX, centerY

// Scrolls a stack of layers so that the followed point stays in view. Each trackFocus call moves
// the extras, turns the focus into a view point held inside the scaled bounds, eases the layers
// towards its negative and ends with a zoom step. The zoom writes xScale and yScale, and the next
// call notices the change and rebuilds the centre offsets and bounds from it. The layers stay put
// until tracking is switched on, and setFocus or toPoint must supply the height the zoom measures
// from.
Camera::Camera() : addX_(centerX), addY_(centerY) {}

CameraPtr createView(int layers, eng::Group* parent) {
  auto cam = std::make_shared<Camera>();
  // A count of zero or less still gives one layer, since layer() needs at least one to clamp to.
  for (int i = 0; i < std::max(1, layers); ++i) cam->appendLayer();
  if (parent) parent->insert(cam);
  return cam;
}

CameraLayerPtr Camera::appendLayer() {
  auto l = std::make_shared<CameraLayer>();
  insert(0, l);  // behind every layer already there
  layers_.push_back(l);
  return l;
}

const CameraLayerPtr& Camera::layer(int layerNumber) const {
  return layers_.at(static_cast<size_t>(std::clamp(layerNumber, 1, layerCount()) - 1));
}

void Camera::add(const eng::ObjectPtr& obj, int layerNumber, bool focus) {
  if (!obj || layers_.empty()) return;
  int n = std::clamp(layerNumber, 1, layerCount());
  layer(n)->insert(obj);
  obj->fields["layer"] = n;
  if (focus) setFocus(obj);
}

void Camera::remove(eng::DisplayObject& obj) {
  for (auto& l : layers_)
    if (obj.parent() == l.get()) l->remove(&obj);
}

void Camera::extraAdd(const eng::ObjectPtr& obj, Parallax ratio, std::optional<double> limitY) {
  if (obj) extras_.push_back({obj, ratio, limitY});
}

std::optional<eng::Point> Camera::focusPosition() const {
  // A fixed point wins over an object, so setFocus has to reset it.
  if (focusPoint_) return focusPoint_;
  auto f = focus_.lock();
  if (!f || f->removed()) return std::nullopt;
  return getFocusPos(*f);
}

void Camera::extraTrack() {
  auto focus = focusPosition();
  if (!focus) return;
  extras_.erase(std::remove_if(extras_.begin(), extras_.end(),
                               [](const Extra& e) {
                                 auto o = e.obj.lock();
                                 return !o || o->removed();
                               }),
                extras_.end());
  for (const Extra& e : extras_) {
    auto o = e.obj.lock();
    // Extras use the raw focus, not the clamped view point, so they keep moving when the layers
    // stop at a bound. With focus y 300 and ratio 0.5 the y is -150; a limitY of -100 holds it at
    // -100.
    o->x = -focus->x * e.ratio.x;
    o->y = -focus->y * e.ratio.y;
    if (e.limitY && o->y < *e.limitY) o->y = *e.limitY;
  }
}

void Camera::rescaleBounds(bool xAxis, double scale) {
  const std::optional<double>& lo = xAxis ? bounds_.xMin : bounds_.yMin;
  const std::optional<double>& hi = xAxis ? bounds_.xMax : bounds_.yMax;
  std::optional<double>& outLo = xAxis ? scaledBounds_.xMin : scaledBounds_.yMin;
  std::optional<double>& outHi = xAxis ? scaledBounds_.xMax : scaledBounds_.yMax;
  outLo = lo;
  outHi = hi;
  if (!scaleBoundsToScreen_ || !lo || !hi || scale == 0) return;
  // Worked out from bounds_, not from the last result, so repeated zooms don't add up. Limits 100
  // and 900 at scale 0.5 become 200 and 800; limits 100 and 250 would cross at 200 and 150, so
  // both become 175.
  double minS = *lo / scale;
  double maxS = *hi - (minS - *lo);
  if (maxS < minS) minS = maxS = (minS + maxS) / 2;
  outLo = minS;
  outHi = maxS;
}

void Camera::setBounds(std::optional<double> xMin, std::optional<double> xMax,
                       std::optional<double> yMin, std::optional<double> yMax) {
  bounds_ = {xMin, xMax, yMin, yMax};
  rescaleBounds(true, lastScaleX_);
  rescaleBounds(false, lastScaleY_);
}

void Camera::trackFocus() {
  if (!tracking_) return;
  extraTrack();

  if (damping != lastDamping_) {
    trackingLevel_ = damping != 0 ? 1 / damping : 1;
    lastDamping_ = damping;
  }
  // With no live focus the view point stays where it was.
  eng::Point target = focusPosition().value_or(eng::Point{viewX_, viewY_});
  if (xScale != lastScaleX_ || yScale != lastScaleY_) {
    if (xScale != 0) addX_ = centerX / xScale;
    if (yScale != 0) addY_ = centerY / yScale;
    if (xScale != lastScaleX_) {
      lastScaleX_ = xScale;
      rescaleBounds(true, xScale);
    }
    if (yScale != lastScaleY_) {
      lastScaleY_ = yScale;
      rescaleBounds(false, yScale);
    }
  }
  auto clampInto = [](double v, const std::optional<double>& lo, const std::optional<double>& hi) {
    if (lo && v < *lo) return *lo;
    if (hi && v > *hi) return *hi;
    return v;
  };
  viewX_ = clampInto(target.x, scaledBounds_.xMin, scaledBounds_.xMax);
  viewY_ = clampInto(target.y, scaledBounds_.yMin, scaledBounds_.yMax);

  if (!layers_.empty()) layers_.front()->xParallax = layers_.front()->yParallax = 1;
  for (auto& l : layers_) {
    l->target = {-viewX_, -viewY_};
    // At damping 4 the level is 0.25, so a layer at 0 aimed at 100 moves to 25, then to 43.75.
    l->x += ((l->target.x + addX_) * l->xParallax - l->x) * trackingLevel_;
    l->y += ((l->target.y + addY_) * l->yParallax - l->y) * trackingLevel_;
  }
  if (!layers_.empty()) {
    scrollX = layers_.front()->x;
    scrollY = layers_.front()->y;
  }
  setDynamicScale();
}

void Camera::snap() {
  double level = trackingLevel_, keptDamping = damping;
  trackingLevel_ = 1;
  // Equal values keep trackFocus from recomputing the level set above.
  damping = lastDamping_ = 1;
  trackFocus();
  trackingLevel_ = level;
  damping = lastDamping_ = keptDamping;
}

void Camera::setFocus(const eng::ObjectPtr& obj, std::optional<eng::Point> at) {
  if (!obj) return;
  if (at) {
    obj->x = at->x;
    obj->y = at->y;
  }
  focus_ = obj;
  focusPoint_.reset();
  referenceY_ = obj->y;
  if (snapWhenFocused) snap();
}

eng::Point Camera::toPoint(double x, double y) {
  cancel();
  focus_.reset();
  focusPoint_ = eng::Point{x, y};
  referenceY_ = y;
  track();
  return *focusPoint_;
}

void Camera::setScale(double s) {
  xScale = yScale = s;
  baseScale_ = s;
  // Replaces any earlier setScaleLimit value, so set a custom limit after this call.
  scaleLimit_ = s / 2;
}

void Camera::setDynamicScale() {
  if (!zoomEnabled_ || !referenceY_) return;
  auto focus = focusPosition();
  if (!focus) return;
  double top = *referenceY_ - regionHeight_ / 2, bottom = *referenceY_ + regionHeight_ / 2;
  // With the defaults this is 0.00125 per unit: a focus 160 units past the edge of the band takes
  // the scale from 1 to 0.8.
  double perUnit = scaleSpeed_ / 160;
  auto widen = [&](double candidate) { xScale = yScale = std::max(candidate, scaleLimit_); };
  if (focus->y < top) {
    widen(baseScale_ + (focus->y - top) * perUnit);
  } else if (focus->y > bottom) {
    widen(baseScale_ - (focus->y - bottom) * perUnit);
  } else if (xScale < baseScale_) {
    xScale += 0.005;
    yScale += 0.005;
    // Ends the climb exactly on the base despite rounding in the 0.005 steps.
    if (xScale > baseScale_ - 1e-9) xScale = yScale = baseScale_;
  }
}

void Camera::setParallax(const std::vector<Parallax>& factors) {
  for (size_t i = 0; i < factors.size() && i < layers_.size(); ++i) {
    layers_[i]->xParallax = factors[i].x;
    layers_[i]->yParallax = factors[i].y;
  }
}

void Camera::destroy() {
  cancel();
  for (auto& l : layers_) {
    while (l->numChildren() > 0) l->at(l->numChildren() - 1)->removeSelf();
  }
  extras_.clear();
  removeSelf();
}
