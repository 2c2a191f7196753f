// The painting canvas: a snapshot the child paints into with soft dabs, and the paint-grid cells
// the strokes covered, which become the car body's physics boxes when the design is saved.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/snapshot.h"
#include "game/libs/grid.h"
#include "game/libs/helper.h"

// A part of the car that takes paint (the game has one: the head).
class CanvasPart : public eng::Group {
 public:
  double w = 0, h = 0;  // on-screen size when the canvas was built
  bool isDrawed = false;
  bool stopReceiveTouchEvent = false;
  std::unique_ptr<Grid> grids;
  std::map<int, const GridCell*> shapeMsg;  // painted cells by id
  std::vector<const GridCell*> shapeMsgCopy;
  nlohmann::json finalShape;
  std::shared_ptr<eng::Snapshot> snapshot;

  void setDrawed(bool on);
  // Keeps the dump's view of the painted cells in step.
  void cellsChanged();
};
using CanvasPartPtr = std::shared_ptr<CanvasPart>;

struct BrushSize {
  double w = 16, h = 16, scale = 1;
};

struct Canvas {
  eng::GroupPtr viewGroup;
  std::shared_ptr<eng::Rect> headCanvas;  // the 460 x 270 canvas area
  eng::GroupPtr canvasGroup;
  std::map<std::string, CanvasPartPtr> part;
  std::string brushImg = "brushMarker";
  BrushSize brushSize;
  eng::Color brushColor{0, 0, 0, 0.7f};
  bool canDraw = true;
  bool canCreatePhysics = true;
  std::weak_ptr<CanvasPart> tiedCanvas;
  std::optional<double> currentBrushSize;

  // Stroke state of the touch input.
  std::optional<GPoint> currentPoint, lastPoint;
  int max_step = 30;
  int default_step = 25;

  // What the designer hangs on the canvas for the touch input.
  std::array<bool, 3> containerStatus{true, false, false};  // painting, wheels, stickers shown
  std::function<void()> setNextButtonIsShow;
  std::function<void(const eng::ObjectPtr&)> offsetPaster;
  std::vector<eng::ObjectPtr> paster;  // placed stickers, in placement order
  int maxPaster = 15;
  int currentPaster = 0;
  eng::GroupPtr carGroup;  // the car's display group, where items are dropped
  struct HeadGroup {
    std::shared_ptr<eng::Image> sketch, sketchFrame;
    std::shared_ptr<eng::Mask> mask;
    double frameAlpha = 0.5;
    eng::ObjectPtr wheel1, wheel2;
    std::vector<double> shape;  // template outline, content coordinates
  } headGroup;

  CanvasPart* head() const;
  // One dab at a content point (seen after the next invalidate).
  void onDrawEvent(double x, double y);
  // Records (or for the eraser clears around) the cell under a content point.
  void getShapeMsg(double x, double y, CanvasPart& p);
  // Keeps the painted cells inside the outline and turns the rim ones into fixtures.
  bool getFinalPhysicShapes(CanvasPart& p, const std::string& partName, int groupIndex);
  void invalidate();
  void setCanvasCanDraw(bool flag) { canDraw = flag; }
  void setBrushColor(const eng::Color& c) { brushColor = c; }
  void setBrushSize(double scale) { brushSize.scale = scale; }
  void setBrushType(const std::string& key) { brushImg = key; }
  bool erasing() const { return brushImg == "brushEraser"; }
};
using CanvasPtr = std::shared_ptr<Canvas>;

CanvasPtr createCanvas(eng::Group& parent);
