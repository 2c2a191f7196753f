// Dabs go into the snapshot and are discarded once drawn, so a long painting costs one texture.
#include "game/scene/helper/canvas.h"

#include "game/globals.h"
#include "game/lib/graphics/android_ext/display_android_ext.h"
#include "game/lib/graphics/shader.h"
#include "game/scene/data/game.h"

// Builds the paintable head and turns strokes into both pixels and physics cells. A touch point
// goes to onDrawEvent for the visible dab and to getShapeMsg for the grid cell beneath it, and
// invalidate makes the new dabs show. On saving, getFinalPhysicShapes trims the recorded cells and
// writes the fixtures. Changes to a part's state are mirrored into its fields for the dump.
void CanvasPart::setDrawed(bool on) {
  isDrawed = on;
  fields["isDrawed"] = on;
}

// Must follow each change to shapeMsg, since the field holds a copy of the ids, not a live view.
void CanvasPart::cellsChanged() {
  nlohmann::json ids = nlohmann::json::array();
  for (const auto& [id, cell] : shapeMsg) ids.push_back(id);
  fields["shapeMsg"] = std::move(ids);
}

CanvasPart* Canvas::head() const {
  auto it = part.find("head");
  return it == part.end() ? nullptr : it->second.get();
}

CanvasPtr createCanvas(eng::Group& parent) {
  auto c = std::make_shared<Canvas>();
  const double cw = Game ? Game->canvasSize.width : 460, ch = Game ? Game->canvasSize.height : 270;
  c->viewGroup = eng::newGroup(&parent);
  c->viewGroup->name = "viewGroup";
  c->headCanvas = eng::newRect(centerX, centerY - 38, cw, ch, c->viewGroup.get());
  c->headCanvas->isVisible = false;
  c->headCanvas->name = "canvasArea";

  c->canvasGroup = eng::newGroup(&parent);
  c->canvasGroup->name = "canvasGroup";
  auto head = std::make_shared<CanvasPart>();
  head->name = "headCanvas";
  c->canvasGroup->insert(head);
  // The head has to be in place before it is measured below: the grid is laid over its content
  // bounds, and touch points are later looked up in those same coordinates.
  head->x = c->headCanvas->x;
  head->y = c->headCanvas->y;
  head->snapshot = newPooledSnapshot(cw, ch, head.get());
  head->snapshot->name = "paint";
  const eng::Box b = head->contentBounds();
  head->w = b.width();
  head->h = b.height();
  head->setDrawed(false);
  head->grids = std::make_unique<Grid>(GridRegion{b.xMin, b.yMin, b.width(), b.height()}, 10, 10);
  head->cellsChanged();
  c->part["head"] = head;
  return c;
}

// A point outside the parts that accept touches still goes to the part painted last, so a stroke
// can run over the edge and continue. Before a first hit there is no such part and the dab is
// dropped.
void Canvas::onDrawEvent(double x, double y) {
  CanvasPartPtr target;
  for (const auto& [name, p] : part) {
    if (!p->stopReceiveTouchEvent && p->contentBounds().contains({x, y})) {
      target = p;
      break;
    }
  }
  if (target)
    tiedCanvas = target;
  else
    target = tiedCanvas.lock();
  if (!target || !target->snapshot) return;
  const GPoint at = target->localToContent(0, 0);
  auto dab = newCircle(&target->snapshot->canvas(), x - at.x, y - at.y, brushSize.w / 2, 0.1);
  dab->name = brushImg;
  dab->fill = brushColor;
  // The eraser is drawn 0.7 larger in scale than the marker: at brush scale 1 its dab is scaled by
  // 1.7. The resulting width is kept because getShapeMsg uses it as the reach when clearing cells.
  const double s = erasing() ? brushSize.scale + 0.7 : brushSize.scale;
  dab->xScale = dab->yScale = s;
  if (erasing()) dab->blend = eng::BlendMode::Erase;
  currentBrushSize = dab->width * s;
}

// Painting adds the one cell under the point, and repeating it changes nothing. Erasing acts only
// when that cell is already painted, then clears the neighbours the grid reports for the last
// dab's width. The stored pointers belong to p.grids, so the grid must outlive them.
void Canvas::getShapeMsg(double x, double y, CanvasPart& p) {
  if (!p.grids) return;
  const GridCell* cell = p.grids->gridInPos(x, y);
  if (!cell) return;
  auto it = p.shapeMsg.find(cell->id);
  if (it == p.shapeMsg.end()) {
    if (erasing()) return;
    p.shapeMsg[cell->id] = cell;
  } else {
    if (!erasing()) return;
    for (const GridCell* n :
         p.grids->getNeighbor(cell->row, cell->column, currentBrushSize.value_or(0)))
      p.shapeMsg.erase(n->id);
  }
  p.cellsChanged();
}

bool Canvas::getFinalPhysicShapes(CanvasPart& p, const std::string&, int groupIndex) {
  if (!canCreatePhysics) return false;
  for (auto it = p.shapeMsg.begin(); it != p.shapeMsg.end();) {
    if (!isPointInPolygon(headGroup.shape, {it->second->x, it->second->y}))
      it = p.shapeMsg.erase(it);
    else
      ++it;
  }
  p.cellsChanged();
  p.shapeMsgCopy.clear();  // a save tried again starts afresh
  for (const auto& [id, cell] : p.shapeMsg) p.shapeMsgCopy.push_back(cell);
  nlohmann::json fixtures = nlohmann::json::array();
  for (const GridCell* c : p.shapeMsgCopy) {
    // Only cells that pass the grid's check against the whole painted set become fixtures, which
    // is why the copy is completed before this loop starts.
    if (!p.grids->check(*c, p.shapeMsgCopy, 10)) continue;
    fixtures.push_back({{"density", 10},
                        {"isSensor", false},
                        {"bounce", 0},
                        {"friction", 0.1},
                        {"shape", c->shape},
                        {"filter", {{"groupIndex", groupIndex}}}});
  }
  if (!fixtures.empty()) {
    p.finalShape = std::move(fixtures);
    return true;
  }
  // With no fixture to store, the result is a single sensor circle instead of an array. Clearing
  // the flag makes later calls return false at once while it stays unset.
  p.finalShape = {{"density", 10},
                  {"friction", 0.1},
                  {"isSensor", true},
                  {"radius", 5},
                  {"filter", {{"groupIndex", groupIndex}}}};
  canCreatePhysics = false;
  return false;
}

void Canvas::invalidate() {
  if (CanvasPartPtr p = tiedCanvas.lock(); p && p->snapshot) p->snapshot->invalidate();
}
