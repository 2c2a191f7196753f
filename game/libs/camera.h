// The follow camera: stacked layers that scroll so the followed object stays put on screen, with
// parallax, damping, bounds, backdrop objects moved at their own ratios, and automatic zoom.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/display/display_object.h"  // Required for: eng::Group, eng::Point

// One layer of the camera; layer 1 is the front-most.
class CameraLayer : public eng::Group {
 public:
  double xParallax = 1, yParallax = 1;
  eng::Point target;  // where the last tracking step aimed the layer, before parallax
};
using CameraLayerPtr = std::shared_ptr<CameraLayer>;

// A parallax factor per axis; one number gives both.
struct Parallax {
  double x = 1, y = 1;
  Parallax(double both = 1) : x(both), y(both) {}  // NOLINT: one number for both axes
  Parallax(double px, double py) : x(px), y(py) {}
};

// The camera is the view group holding its layers; its own scale is the zoom. It has no frame
// callback: its owner calls trackFocus once a frame, after the physics step.
class Camera : public eng::Group {
 public:
  Camera();

  double damping = 1;               // the tracking level is 1 / damping
  bool snapWhenFocused = true;      // setting a focus jumps the layers to it at once
  double scrollX = 0, scrollY = 0;  // layer 1's position after the last tracking step

  CameraLayerPtr appendLayer();  // at the back, parallax 1
  // Into layer `layerNumber` (clamped to the layers there are); with `focus` it is followed.
  void add(const eng::ObjectPtr& obj, int layerNumber = 4, bool focus = false);
  void remove(eng::DisplayObject& obj);
  const CameraLayerPtr& layer(int layerNumber) const;  // from 1; clamped
  int layerCount() const { return static_cast<int>(layers_.size()); }

  // An object outside the camera (a backdrop strip) placed at minus the focus position times
  // `ratio`; with `limitY` its y never goes below that value (it never rises above that offset).
  void extraAdd(const eng::ObjectPtr& obj, Parallax ratio, std::optional<double> limitY = {});
  void extraTrack();

  void track() { tracking_ = true; }
  void cancel() { tracking_ = false; }
  bool isTracking() const { return tracking_; }
  // One tracking step: extras, view point, layers, zoom. Nothing while tracking is off.
  void trackFocus();
  // One tracking step at tracking level 1.
  void snap();

  // Follows the object (moved first to `at` when given); its position becomes the zoom's
  // reference height.
  void setFocus(const eng::ObjectPtr& obj, std::optional<eng::Point> at = {});
  eng::Point getFocusPos(const eng::DisplayObject& obj) const { return {obj.x, obj.y}; }
  // Cancels tracking, follows the fixed point (x, y) and tracks again.
  eng::Point toPoint(double x, double y);

  // Limits of the view point; nullopt leaves a side unbounded.
  void setBounds(std::optional<double> xMin, std::optional<double> xMax, std::optional<double> yMin,
                 std::optional<double> yMax);

  // View scale on both axes; also the zoom's base, with half of it as the zoom's limit.
  void setScale(double s);
  void setScaleLimit(double v) { scaleLimit_ = v; }
  void setScaleSpeed(double v) { scaleSpeed_ = v; }
  void setDynamicScaleEnabled(bool on) { zoomEnabled_ = on; }
  void setDynamicScale();  // one zoom step
  // Layer i gets factor i; layer 1's is reset to 1 by every tracking step.
  void setParallax(const std::vector<Parallax>& factors);

  // Stops tracking, empties the layers and takes the view off the screen.
  void destroy();

  eng::Point viewPoint() const { return {viewX_, viewY_}; }

 private:
  struct Extra {
    std::weak_ptr<eng::DisplayObject> obj;
    Parallax ratio;
    std::optional<double> limitY;
  };
  struct Bounds {
    std::optional<double> xMin, xMax, yMin, yMax;
  };
  std::optional<eng::Point> focusPosition() const;
  void rescaleBounds(bool xAxis, double scale);

  std::vector<CameraLayerPtr> layers_;
  std::vector<Extra> extras_;
  double trackingLevel_ = 1, lastDamping_ = 1;
  bool scaleBoundsToScreen_ = true;
  double lastScaleX_ = 1, lastScaleY_ = 1;
  double addX_, addY_;
  Bounds bounds_, scaledBounds_;
  std::weak_ptr<eng::DisplayObject> focus_;
  std::optional<eng::Point> focusPoint_;  // toPoint's fixed point, followed instead of an object
  double viewX_ = 0, viewY_ = 0;
  bool tracking_ = false;

  bool zoomEnabled_ = true;
  double regionHeight_ = 80;
  std::optional<double> referenceY_;
  double scaleLimit_ = 0.5, baseScale_ = 1, scaleSpeed_ = 0.2;
};
using CameraPtr = std::shared_ptr<Camera>;

// A camera of `layers` layers; layer 1 in front, each further one behind the others.
CameraPtr createView(int layers = 8, eng::Group* parent = nullptr);
