// The display tree: every drawable object, its transform, bounds, hit shape and listeners.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/geometry.h"

namespace eng {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

enum class Kind { Group, Container, Image, Sprite, Rect, Circle, Line, Text, Snapshot };
enum class BlendMode { Normal, Multiply, Add, Erase };

enum class Phase { Began, Moved, Ended, Cancelled };

class DisplayObject;
class Group;
using ObjectPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

struct TouchEvent {
  int id = 0;
  Phase phase = Phase::Began;
  double x = 0, y = 0;              // content units
  double xStart = 0, yStart = 0;    // where the touch began
  double time = 0;                  // ms since start
  DisplayObject* target = nullptr;  // the object whose listener is being called
};
// Returning true stops the touch from going on to what lies beneath.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TouchEvent&)>;

// Something the physics world (or another engine service) hangs on an object and drops when the
// object is removed.
struct Attachment {
  virtual ~Attachment() = default;
};

// A grey picture whose light parts let a group show through.
struct Mask {
  int texW = 0, texH = 0;                   // texels
  std::vector<uint8_t> luminance;           // texW * texH, 0 hides, 255 shows
  double width = 0, height = 0;             // logical size, centred on the masked group's origin
  double sample(double u, double v) const;  // u, v in 0..1; outside the picture hides
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Kind k);
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  const Kind kind;
  std::string name;  // catalogue key or other name the game gives
  double x = 0, y = 0, xScale = 1, yScale = 1, rotation = 0;
  double anchorX = 0.5, anchorY = 0.5;  // ignored by groups
  double alpha = 1;
  bool isVisible = true;
  bool isHitTestable = false;  // takes touches even while invisible
  Color fill{1, 1, 1, 1};      // fill of shapes, colour of text, tint of pictures
  Color stroke{0, 0, 0, 1};
  double strokeWidth = 0;
  BlendMode blend = BlendMode::Normal;
  nlohmann::json fields = nlohmann::json::object();  // free values the game hangs on the object

  // Listeners (removed by removeSelf).
  int addTouchListener(TouchListener fn);
  int addTapListener(TapListener fn);
  void removeTouchListener(int id);
  void removeTapListener(int id);
  void removeAllTouchListeners();
  void removeAllTapListeners();
  bool hasTouchListeners() const { return !touchListeners_.empty(); }
  bool hasTapListeners() const { return !tapListeners_.empty(); }
  // Calls every touch listener in order until one returns true.
  bool dispatchTouch(TouchEvent e);
  bool dispatchTap(TouchEvent e);

  std::shared_ptr<Attachment> body;  // the physics body, if any
  // What the renderer keeps between frames (geometry, the picture's texture), dropped with the
  // object.
  std::shared_ptr<Attachment> drawCache;

  Group* parent() const { return parent_; }
  bool removed() const { return removed_; }
  // Detaches from the parent, removes the children, body and listeners; the object becomes inert.
  virtual void removeSelf();

  // Box of the object's own shape in its local, unscaled coordinates, anchor applied.
  virtual Box localBounds() const { return {}; }
  // Whether a point in local coordinates lies in the object's own shape.
  virtual bool hitLocal(Point p) const;

  Affine localTransform() const;    // local -> parent
  Affine contentTransform() const;  // local -> content (stage)
  Box contentBounds() const;
  Point localToContent(double lx, double ly) const;
  Point contentToLocal(double cx, double cy) const;

  void toFront();
  void toBack();
  void setFillColor(float r, float g, float b, float a = 1) { fill = {r, g, b, a}; }
  void setStrokeColor(float r, float g, float b, float a = 1) { stroke = {r, g, b, a}; }
  void scale(double sx, double sy) {
    xScale *= sx;
    yScale *= sy;
  }
  void translate(double dx, double dy) {
    x += dx;
    y += dy;
  }
  void rotate(double deg) { rotation += deg; }

  template <class T>
  std::shared_ptr<T> as() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }

 protected:
  friend class Group;
  Group* parent_ = nullptr;
  bool removed_ = false;

 private:
  std::vector<std::pair<int, TouchListener>> touchListeners_;
  std::vector<std::pair<int, TapListener>> tapListeners_;
  int nextListenerId_ = 1;
};

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) {}
  explicit Group(Kind k) : DisplayObject(k) {}
  ~Group() override;

  // Appends (drawn on top); an object that has a parent is moved here.
  void insert(const ObjectPtr& child);
  // Inserts at a 0-based position (clamped).
  void insert(size_t index, const ObjectPtr& child);
  void remove(DisplayObject* child);  // detaches without destroying
  // Detaches every child at once, without destroying them, and hands them over in drawing order.
  std::vector<ObjectPtr> takeChildren();
  size_t numChildren() const { return children_.size(); }
  const ObjectPtr& at(size_t i) const { return children_.at(i); }
  const std::vector<ObjectPtr>& children() const { return children_; }
  int indexOf(const DisplayObject* child) const;

  std::shared_ptr<Mask> mask;  // optional
  double maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1;
  bool maskHitTest = true;

  Box localBounds() const override;  // union of children's boxes, hidden ones included
  bool hitLocal(Point) const override { return false; }
  void removeSelf() override;

 private:
  friend class DisplayObject;
  std::vector<ObjectPtr> children_;
};

// A group that clips drawing and touches to a width x height box around its origin.
class Container : public Group {
 public:
  Container(double w, double h) : Group(Kind::Container), width(w), height(h) {}
  double width, height;
  Box clipBox() const {
    return {-width * anchorX, -height * anchorY, width * (1 - anchorX), height * (1 - anchorY)};
  }
  Box localBounds() const override { return clipBox(); }
};

// Pixels held in memory (snapshots, captures); RGBA8, premultiplied = false.
struct PixelImage {
  int w = 0, h = 0;
  std::vector<uint32_t> rgba;  // row-major, 0xAABBGGRR as bytes R,G,B,A in memory
  uint64_t version = 0;        // bumped on every change so the renderer re-uploads
  // The texels changed since the renderer last took them (x1, y1 exclusive), by the versions
  // changedFrom + 1 .. changedTo, so that it uploads only those; a bare version bump means all.
  int changedX0 = 0, changedY0 = 0, changedX1 = 0, changedY1 = 0;
  uint64_t changedFrom = 0, changedTo = 0;
  void markChanged(int x0, int y0, int x1, int y1) {
    if (x0 >= x1 || y0 >= y1) return;
    if (changedTo != version || changedX0 >= changedX1 || changedY0 >= changedY1) {
      changedFrom = version;
      changedX0 = x0, changedY0 = y0, changedX1 = x1, changedY1 = y1;
    } else {
      changedX0 = std::min(changedX0, x0), changedY0 = std::min(changedY0, y0);
      changedX1 = std::max(changedX1, x1), changedY1 = std::max(changedY1, y1);
    }
    changedTo = ++version;
  }
  void changesTaken() { changedX1 = changedX0; }
};

// A picture from a file (resolved to the device's variant by the renderer), a frame of an image
// sheet, or pixels in memory.
class Image : public DisplayObject {
 public:
  explicit Image(Kind k = Kind::Image) : DisplayObject(k) {}
  std::string path;  // resource-relative file without suffix, e.g. "assets/images/x.png"
  std::shared_ptr<PixelImage> pixels;  // used instead of path when set
  std::string folder;                  // "" = resource folder; else an absolute folder
  double width = 0, height = 0;        // logical size drawn
  // Part of the picture shown, in the sheet's logical units; empty box = whole picture.
  Box frame;
  double sheetW = 0, sheetH = 0;  // logical content size of the sheet, when frame is set
  Box localBounds() const override;
};

class Rect : public DisplayObject {
 public:
  Rect(double w, double h) : DisplayObject(Kind::Rect), width(w), height(h) {}
  double width, height;
  double cornerRadius = 0;
  Box localBounds() const override;
};

class Circle : public DisplayObject {
 public:
  explicit Circle(double r) : DisplayObject(Kind::Circle), radius(r) {}
  double radius;
  Box localBounds() const override { return {-radius, -radius, radius, radius}; }
  bool hitLocal(Point p) const override { return p.x * p.x + p.y * p.y <= radius * radius; }
};

// A polyline through points in local coordinates (anchor ignored, like a group).
class Line : public DisplayObject {
 public:
  Line() : DisplayObject(Kind::Line) {
    fill = {0, 0, 0, 0};
    strokeWidth = 1;
  }
  std::vector<Point> points;
  Box localBounds() const override;
  bool hitLocal(Point p) const override;
};

class Text : public DisplayObject {
 public:
  Text() : DisplayObject(Kind::Text) {}
  std::string text;
  std::string font;  // resource-relative font file; "" = the system font
  double fontSize = 14;
  double width = 0, height = 0;  // measured by the text service
  void setText(const std::string& t);
  void measure();
  Box localBounds() const override;
};

// Constructors that mirror the game's way of making things: new object at (0,0), optionally
// inserted into a parent.
GroupPtr newGroup(Group* parent = nullptr);
std::shared_ptr<Container> newContainer(double w, double h, Group* parent = nullptr);
std::shared_ptr<Rect> newRect(double x, double y, double w, double h, Group* parent = nullptr);
std::shared_ptr<Circle> newCircle(double x, double y, double r, Group* parent = nullptr);
std::shared_ptr<Line> newLine(std::vector<Point> pts, Group* parent = nullptr);
std::shared_ptr<Text> newText(const std::string& text, double x, double y, const std::string& font,
                              double size, Group* parent = nullptr);
// A picture from a resource file sized w x h logical units.
std::shared_ptr<Image> newImageRect(const std::string& path, double w, double h,
                                    Group* parent = nullptr);

// Whether the object and every ancestor let touches through (visible with alpha > 0, or
// hit-testable).
bool touchable(const DisplayObject& o);

}  // namespace eng
