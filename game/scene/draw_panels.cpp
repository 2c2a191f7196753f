// Each panel is a clipping strip along the bottom; wheels and stickers slide, the pens stay put.
#include "game/scene/draw_panels.h"

#include <cmath>

#include "engine/input/touch.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/table_list.h"
#include "game/scene/helper/touch_handler.h"
#include "game/scene/helper/ui.h"

namespace {

// Builds the designer's three bottom strips and wires each one to the canvas. A strip is two
// nested containers around a list group, and whatever a panel shows is placed in that list's own
// coordinates. Pens and the size slider act on the canvas through callbacks that hold weak
// pointers, so the controls never keep the canvas alive. Wheels and stickers share one template
// that lays out the pictures and makes them draggable. The slider, wheels and stickers take their
// pictures from designerPicture, which never yields null.
struct Strip {
  std::shared_ptr<eng::Container> outer;
  eng::GroupPtr list;
};

Strip newStrip(eng::Group& view, const char* name, double innerWidth) {
  Strip s;
  s.outer = eng::newContainer(realW, 80, &view);
  s.outer->name = name;
  s.outer->x = centerX;
  s.outer->y = Bottom - 25;
  auto inner = eng::newContainer(innerWidth, 80, s.outer.get());
  s.list = eng::newGroup(inner.get());
  s.list->name = std::string(name) + "List";
  return s;
}

// The brush size: the knob's place on its track gives a value from -1 to 99.
void addSizeSlider(const CanvasPtr& canvas, const ButtonBarPtr& bar, eng::Group& list) {
  eng::ObjectPtr track = designerPicture("size_item", &list);
  const double trackW = track->contentBounds().width();
  const double barW = bar->contentBounds().width();
  double firstY = 4;
  // The track lines up with the first pen's picture; 4, the y that the rows are given, serves if
  // there is no such row or picture.
  if (ButtonBarRowGroup* first = bar->row(1); first && first->defImage) firstY = first->defImage->y;
  track->x = bar->x + 0.6 * trackW + 0.28 * barW;
  track->y = firstY + 4;
  eng::ObjectPtr knob = designerPicture("skeleton", &list);
  knob->name = "skeleton";
  knob->x = track->x;
  knob->y = track->y;
  canvas->setBrushSize(0.5);

  // The listener belongs to the knob, so capturing the knob strongly would form a cycle. lastX is
  // in a shared_ptr because a non-mutable lambda cannot change a captured double.
  std::weak_ptr<Canvas> weakCanvas = canvas;
  std::weak_ptr<eng::DisplayObject> weakKnob = knob, weakTrack = track;
  std::weak_ptr<ButtonBar> weakBar = bar;
  auto lastX = std::make_shared<double>(0);
  knob->addTouchListener([=](const eng::TouchEvent& e) {
    eng::ObjectPtr k = weakKnob.lock(), t = weakTrack.lock();
    CanvasPtr c = weakCanvas.lock();
    if (!k || !t || !c || k->removed()) return false;
    switch (e.phase) {
      case eng::Phase::Began:
        // Focus keeps the drag on the knob after the finger slides off it, so both Ended and
        // Cancelled must release it.
        eng::setFocus(k.get(), e.id);
        *lastX = e.x;
        return true;
      case eng::Phase::Moved: {
        const double dx = e.x - *lastX;
        *lastX = e.x;
        // Whole units are tried one by one against the limits: a drag of 5.7 tries 5 steps and
        // stops at the first that would leave the track's middle 80%.
        const int steps = static_cast<int>(std::floor(std::abs(dx)));
        const double lo = t->x - 0.4 * trackW, hi = t->x + 0.4 * trackW;
        for (int i = 0; i < steps; ++i) {
          const double next = k->x + (dx > 0 ? 1 : -1);
          if (next < lo || next > hi) break;
          k->x = next;
        }
        const eng::Box tb = t->contentBounds();
        const double kx = k->localToContent(0, 0).x;
        // Both positions are in content coordinates. With a centred anchor, the knob sits 0.1 to
        // 0.9 of the width from the left edge: 0.1 gives floor(12.5) - 13 = -1, the middle gives
        // 49 and 0.9 gives 99.
        int value = static_cast<int>(std::floor((kx - tb.xMin) / (trackW * 0.8 / 100))) - 13;
        value = std::min(value, 100);
        // Value 49 gives a scale of 0.541 and 99 gives 0.991; the eraser gets a fifth more.
        double scale = 0.1 + 0.9 * value / 100.0;
        if (c->erasing()) scale *= 1.2;
        c->setBrushSize(scale);
        k->fields["value"] = value;
        if (ButtonBarPtr b = weakBar.lock()) {
          // The pen pictures preview the size: -1 scales them to 0.847 and 99 to 1.147.
          const double look = 1 + (value - 50) / 100.0 * 0.3;
          for (const eng::ObjectPtr& child : b->children()) {
            auto* row = dynamic_cast<ButtonBarRowGroup*>(child.get());
            if (!row) continue;
            for (const eng::ObjectPtr& pic : {row->defImage, row->overImage})
              if (pic) pic->xScale = pic->yScale = look;
          }
        }
        return true;
      }
      case eng::Phase::Ended:
      case eng::Phase::Cancelled:
        eng::setFocus(nullptr, e.id);
        return true;
    }
    return false;
  });
}

void buildPaintingPanel(const Strip& strip, const CanvasPtr& canvas) {
  std::vector<ButtonBarRow> rows = pencilList();
  std::weak_ptr<Canvas> weakCanvas = canvas;
  double left = -34 - centerX;
  for (ButtonBarRow& r : rows) {
    // x is a row's centre while left tracks its edge: widths 30 and 40 put the centres at left +
    // 15 and left + 51.
    r.x = left + r.width / 2;
    r.y = 4;
    left += r.width + 1;
    const bool eraser = r.defaultImage == "eraser";
    const eng::Color colour = r.color;
    // The channels are floats, so they are rounded to the 0 to 255 scale before the comparison.
    const bool white = !eraser && std::lround(colour.r * 255) == 253 &&
                       std::lround(colour.g * 255) == 253 && std::lround(colour.b * 255) == 253;
    r.onPress = [weakCanvas, eraser, colour, white](const ButtonBarEvent& e) {
      CanvasPtr c = weakCanvas.lock();
      if (!c) return;
      if (eraser) {
        c->setBrushType("brushEraser");
      } else {
        if (Game) Game->isDrawTouch = false;
        c->setBrushType("brushMarker");
        if (white && e.target && e.target->overImage)
          e.target->overImage->fill = {0.2f, 0.2f, 0.2f, 1};
      }
      c->setBrushColor(colour);
    };
  }
  ButtonBarPtr bar = newButtonBar(rows, "tableView");
  bar->name = "penBar";
  strip.list->insert(bar);
  // This shift must come before addSizeSlider, which places the track from bar->x.
  bar->x += bar->contentBounds().width() / 10;
  addTableViewTouchListener(strip.list, "pencilView", [] {});
  addSizeSlider(canvas, bar, *strip.list);
}

template <class Items, class Make>
void buildItemPanel(const Strip& strip, const CanvasPtr& canvas, const Items& items,
                    const char* kind, double gap, Make make) {
  double pos = -strip.outer->width / 2 + 12;
  for (const auto& item : items) {
    auto g = eng::newGroup(strip.list.get());
    eng::ObjectPtr icon = designerPicture(item.name, g.get());
    make(*g, item);
    const double w = icon->contentBounds().width();
    g->name = item.name;
    // A wheel 40 wide with gap 22 moves pos on by 65, so 25 stays free between neighbours.
    g->x = pos + 3 + w / 2;
    pos += w + 3 + gap;
    addDragTouchListener(g, canvas, kind);
  }
  addTableViewTouchListener(strip.list, "horizontal");
}

}  // namespace

// The strips are locals, but their lists live on in the display tree under the returned outer
// containers.
DesignerPanels buildPanels(eng::Group& view, const CanvasPtr& canvas) {
  DesignerPanels out;
  Strip paint = newStrip(view, "paintPanel", realW);
  Strip wheels = newStrip(view, "wheelPanel", realW);
  Strip stickers = newStrip(view, "pasterPanel", realW - 4);
  wheels.outer->isVisible = false;
  stickers.outer->isVisible = false;
  buildPaintingPanel(paint, canvas);
  buildItemPanel(wheels, canvas, wheelsList(), "wheel", 22,
                 [](eng::Group& g, const WheelItem& w) { g.fields["tiedUpWith"] = w.tiedName; });
  buildItemPanel(stickers, canvas, pastersList(), "paster", 8,
                 [](eng::Group& g, const PasterItem& p) {
                   g.fields["tiedUpWith"] = p.tiedName;
                   // Set only when the sticker has an animation, so a missing field means it has
                   // none.
                   if (p.animationName) g.fields["animationName"] = *p.animationName;
                 });
  out.panels = {paint.outer, wheels.outer, stickers.outer};
  return out;
}

eng::ObjectPtr designerPicture(const std::string& key, eng::Group* parent) {
  eng::ObjectPtr o = Image ? Image->createImage(key) : nullptr;
  if (!o) {
    o = eng::newRect(0, 0, 1, 1);
    o->alpha = 0;
    o->name = key;
  }
  if (parent) parent->insert(o);
  return o;
}
