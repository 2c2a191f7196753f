// Strokes are smoothed into curves through the finger's midpoints so fast moves still paint a
// round line; panel drags are told apart from pulls by their first few units of movement.
#include "game/scene/helper/touch_handler.h"

#include <cmath>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/display/sprite.h"
#include "engine/input/touch.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "engine/runtime/transition.h"
#include "game/globals.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/sound_list.h"
#include "game/scene/helper/table_list.h"
#include "game/scene/helper/ui.h"

namespace {

constexpr int kDrawSound = 21;
constexpr int kPickSound = 13;

// What the current touch on a panel turned out to be: 0 undecided, 1 sliding the strip, -1 pulling
// an icon out. panelTouch decides it and the icon listener uses up the -1. There is one value for
// all panels.
int direction = 0;

bool soundPlaying(int id) {
  if (!mySoundLoader) return false;
  // The catalogue remembers the channel even after the sound has ended, so the channel itself must
  // be asked.
  auto ch = mySoundLoader->findTargetChannel(id);
  return ch && eng::audio::isChannelPlaying(*ch);
}

// Paints a quadratic curve that starts at p0, is drawn towards ctrl and stops at end. The weights
// (1-t)², 2t(1-t) and t² add up to 1 for every t. `max_step` is a divisor and must not be 0.
void drawCurve(Canvas& c, GPoint p0, GPoint ctrl, GPoint end) {
  CanvasPart* head = c.head();
  const double step = 1.0 / c.max_step;
  // Starts one step in, because p0 was already painted as the end of the previous curve or as the
  // first dot.
  for (double t = step; t <= 1 + step; t += step) {
    const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), d = t * t;
    const GPoint pt{a * p0.x + b * ctrl.x + d * end.x, a * p0.y + b * ctrl.y + d * end.y};
    c.onDrawEvent(pt.x, pt.y);
    if (head) {
      if (!head->isDrawed) head->setDrawed(true);
      // Only points inside the head's outline are passed on to getShapeMsg; paint beside it still
      // lands on the canvas.
      if (isPointInPolygon(c.headGroup.shape, pt)) c.getShapeMsg(pt.x, pt.y, *head);
    }
  }
  // Runs after every curve once the head has paint on it, so the callback must bear being called
  // many times in one stroke.
  if (head && head->isDrawed && c.setNextButtonIsShow) c.setNextButtonIsShow();
  // The next curve starts exactly here, which keeps the stroke free of gaps.
  c.lastPoint = end;
  c.invalidate();
}

// Follows one stroke. `currentPoint` is the last finger position taken into account and
// `lastPoint` is where the painted curve ends, usually half a move behind the finger.
bool canvasTouch(Canvas& c, const std::vector<std::function<void()>>& callbacks,
                 const eng::TouchEvent& e) {
  if (!c.canDraw) return false;
  const GPoint p{e.x, e.y};
  switch (e.phase) {
    case eng::Phase::Began:
      eng::setFocus(c.canvasGroup.get(), e.id);
      c.currentPoint = c.lastPoint = p;
      c.onDrawEvent(p.x, p.y);
      c.invalidate();
      return true;
    case eng::Phase::Moved: {
      eng::setFocus(c.canvasGroup.get(), e.id);
      // Started again only when it has run out, otherwise every move would restart the sound.
      if (!soundPlaying(kDrawSound) && mySoundLoader) mySoundLoader->play(kDrawSound);
      // A move can arrive without a Began, for instance when drawing was switched on under a
      // resting finger; the stroke then begins here.
      if (!c.lastPoint) c.currentPoint = c.lastPoint = p;
      const GPoint cur = *c.currentPoint;
      // Smaller moves are skipped without updating `currentPoint`, so a slow finger adds up
      // distance until it passes 2 units on one axis.
      if (std::abs(p.x - cur.x) > 2 || std::abs(p.y - cur.y) > 2) {
        for (const auto& fn : callbacks)
          if (fn) fn();
        // The curve ends halfway to the finger, with the previous finger position as its control
        // point. For a finger going (0,0), (10,0), (20,10), the first curve ends at (5,0) and the
        // second runs from there by way of (10,0) to (15,5). Neighbouring curves share their
        // direction at the joint, so no corner shows.
        const GPoint m{(p.x + cur.x) / 2, (p.y + cur.y) / 2};
        // About one dot per unit of length, up to `default_step`: a length of 4.2 gives 5 steps. A
        // length of 0 keeps the earlier count, so `max_step` is not set to 0 here.
        const int n = static_cast<int>(std::ceil(lengthOf(*c.lastPoint, m)));
        if (n > 0) c.max_step = std::min(c.default_step, n);
        drawCurve(c, *c.lastPoint, cur, m);
        c.currentPoint = p;
      }
      return true;
    }
    case eng::Phase::Ended:
    case eng::Phase::Cancelled:
      eng::setFocus(nullptr, e.id);
      if (mySoundLoader) mySoundLoader->stop(kDrawSound);
      // Both points are cleared so that the next stroke is not joined to this one.
      c.currentPoint.reset();
      c.lastPoint.reset();
      return true;
  }
  return false;
}

// The state of one sliding strip, shared by its listener and its glide timer. The strip is held
// weakly because its own listener owns the panel, and a strong pointer would keep both alive for
// good.
struct Panel {
  std::weak_ptr<eng::Group> list;
  std::vector<std::pair<double, double>> moveDots;  // x, time
  // The x range in which the strip may come to rest; it can be dragged a little beyond and is then
  // brought back.
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  // Distance from the strip's x to the finger, so the strip does not jump when it is gripped.
  double x0 = 0;
  bool isFocus = false;
  eng::TimerPtr slideAuto;
  std::function<void()> onEvent;
};

void settle(eng::Group& list, const Panel& p, eng::Easing easing) {
  // Meant for a strip that is out of range: one inside the range would be sent to `xMax`, so
  // callers test with outside first.
  const double bound = list.x < p.xMin ? p.xMin : p.xMax;
  eng::TweenParams tw;
  tw.time = 200;
  tw.x = bound;
  tw.easing = easing;
  eng::transition::to(list.shared_from_this(), tw);
}

bool outside(double x, const Panel& p) { return x < p.xMin || x > p.xMax; }

// Handles a touch on the strip. Until the direction is known it returns false and leaves the touch
// to the icons too; once it is a slide, the strip takes the focus and follows the finger.
bool panelTouch(const std::shared_ptr<Panel>& p, const eng::TouchEvent& e) {
  eng::GroupPtr list = p->list.lock();
  if (!list || list->removed() || (Game && Game->isDrawTouch)) return false;
  switch (e.phase) {
    case eng::Phase::Began:
      p->x0 = e.x - list->x;
      p->moveDots = {{e.x, e.time}};
      p->isFocus = true;
      // Touching a moving strip stops it: both the settling tween and the glide timer would
      // otherwise fight the finger over x.
      eng::transition::cancel(list.get());
      if (p->slideAuto) eng::cancelTimer(p->slideAuto);
      p->slideAuto.reset();
      direction = 0;
      return false;
    case eng::Phase::Moved:
      if (!p->isFocus) return false;
      if (direction == 0) {
        // Nothing is decided within the first 5 units, so a slightly shaky tap neither slides the
        // strip nor pulls an icon.
        if (lengthOf({e.xStart, e.yStart}, {e.x, e.y}) > 5) {
          const std::optional<double> a = getAngle({e.xStart, e.yStart}, {e.x, e.y});
          // An angle from 25 to 155, as getAngle gives it, is a pull, and the focus passes to the
          // touched icon. Any other angle, or none, is a slide.
          if (a && *a >= 25 && *a <= 155) {
            direction = -1;
            ButtonPtr child = focusChildOf(*list);
            eng::setFocus(child.get(), e.id);
          } else {
            direction = 1;
          }
        }
      }
      if (direction == 1) {
        if (ButtonPtr child = focusChildOf(*list); child && child->reset) {
          child->reset();
          // Emptied after use so that the later moves of this slide do not run it again.
          child->reset = nullptr;
        }
        eng::setFocus(list.get(), e.id);
        const double wanted = e.x - p->x0;
        if (outside(wanted, *p)) {
          // Beyond the range the strip follows at half speed. With the bound at 0, a finger 10
          // units past it moves the strip to 5, and 10 more bring it to 10. `x0` is taken afresh
          // each time so the next move is measured from the new position.
          list->x += (wanted - list->x) * 0.5;
          p->x0 = e.x - list->x;
        } else {
          list->x = wanted;
        }
        p->moveDots.push_back({e.x, e.time});
        if (p->onEvent) p->onEvent();
        return true;
      }
      return false;
    case eng::Phase::Ended:
    case eng::Phase::Cancelled: {
      direction = 0;
      if (!p->isFocus) return false;
      if (p->moveDots.size() >= 2) {
        const auto& last = p->moveDots.back();
        const auto& prev = p->moveDots[p->moveDots.size() - 2];
        const double dt = last.second - prev.second;
        // The speed at release comes from the last two recorded positions only; two with the same
        // time count as no speed.
        double v = dt > 0 ? (last.first - prev.first) / dt : 0;
        // Each tick takes off a twentieth of the starting speed, so the glide lasts about 20 ticks
        // of 20 ms. A speed of 1 moves the strip 15 units on the first tick and 14.25 on the
        // second.
        const double d = v * 0.05;
        if (v != 0) {
          // The timer holds the panel weakly and cancels itself once the strip is gone.
          std::weak_ptr<Panel> weakPanel = p;
          p->slideAuto = eng::performWithDelay(
              20,
              [weakPanel, v, d](const eng::TimerEvent& te) mutable {
                auto panel = weakPanel.lock();
                eng::GroupPtr l = panel ? panel->list.lock() : nullptr;
                if (!l || l->removed()) {
                  eng::cancelTimer(te.source);
                  return;
                }
                const double next = l->x + v * 15;
                if (outside(next, *panel)) {
                  // Past the range only a tenth of the step is taken, and never more than a fifth
                  // of the screen width beyond the bound.
                  l->x = clamp(l->x + (next - l->x) * 0.1, panel->xMin - realW * 0.2,
                               panel->xMax + realW * 0.2);
                } else {
                  l->x = next;
                }
                const double before = v;
                v -= d;
                // Repeated subtraction may miss 0 exactly, so a change of sign ends the glide as
                // well.
                if (v == 0 || (v > 0) != (before > 0)) {
                  eng::cancelTimer(te.source);
                  panel->slideAuto.reset();
                  if (outside(l->x, *panel)) settle(*l, *panel, eng::Easing::OutQuad);
                }
              },
              0);
        }
      }
      // A strip let go out of range goes straight back. The glide that was just started must be
      // cancelled first, or both would move it.
      if (outside(list->x, *p)) {
        if (p->slideAuto) eng::cancelTimer(p->slideAuto);
        p->slideAuto.reset();
        settle(*list, *p, eng::Easing::Linear);
      }
      eng::setFocus(nullptr, e.id);
      p->x0 = 0;
      p->moveDots.clear();
      p->isFocus = false;
      return true;
    }
  }
  return false;
}

const PasterItem* pasterEntry(const std::string& key) {
  for (const PasterItem& item : pastersList())
    if (item.tiedName == key) return &item;
  return nullptr;
}

eng::Sprite* stickerSprite(eng::DisplayObject& sticker) {
  auto* g = dynamic_cast<eng::Group*>(&sticker);
  if (!g || g->numChildren() == 0) return nullptr;
  // Relies on newStickerItem putting the picture in first, ahead of the outline. A still picture
  // fails the cast and gives nullptr.
  return dynamic_cast<eng::Sprite*>(g->at(0).get());
}

// The box a dropped sticker must land in to stay on the car.
bool inAllowedArea(const Canvas& c, const eng::DisplayObject& item, GPoint at) {
  const eng::Box b = item.contentBounds();
  const double w = b.width(), h = b.height();
  const double lower = c.headGroup.sketch ? c.headGroup.sketch->contentBounds().yMax : Bottom;
  // Half of the item may hang over the left, right and top edges, but only a quarter of its height
  // below the head: an item 40 high may have its centre up to 10 under the sketch's lower edge.
  return at.x >= L - w / 2 && at.x <= R + w / 2 && at.y >= Ceiling - h / 2 && at.y <= lower + h / 4;
}

// Called after a sticker is raised or added, so that the wheels stay above the stickers.
void wheelsToFront(const Canvas& c) {
  if (c.headGroup.wheel1) c.headGroup.wheel1->toFront();
  if (c.headGroup.wheel2) c.headGroup.wheel2->toFront();
}

void moveInto(eng::Group& parent, const eng::ObjectPtr& obj) {
  // The position has to be read before the insert, because x and y mean something else under the
  // new parent.
  const GPoint at = obj->localToContent(0, 0);
  const GPoint local = parent.contentToLocal(at.x, at.y);
  parent.insert(obj);
  obj->x = local.x;
  obj->y = local.y;
}

void dropWheel(const CanvasPtr& c, const eng::ObjectPtr& item, GPoint at) {
  if (!c->containerStatus[1]) return;
  auto dropBox = [](const eng::ObjectPtr& wheel) {
    eng::Box b = wheel->contentBounds();
    // The target is larger than the wheel by a fifth of its width on all four sides: a wheel 100
    // wide accepts drops up to 20 units outside its box.
    const double grow = 0.2 * b.width();
    return eng::Box{b.xMin - grow, b.yMin - grow, b.xMax + grow, b.yMax + grow};
  };
  int target = 0;
  if (c->headGroup.wheel1 && dropBox(c->headGroup.wheel1).contains(at))
    target = 1;
  else if (c->headGroup.wheel2 && dropBox(c->headGroup.wheel2).contains(at))
    target = 2;
  if (!target) {
    item->removeSelf();
    return;
  }
  eng::ObjectPtr old = target == 1 ? c->headGroup.wheel1 : c->headGroup.wheel2;
  const GPoint centre = getWorldPos2(*old, true);
  // The tween moves the item within its present parent, so the arch's centre is converted into
  // that space.
  const GPoint local = item->parent() ? item->parent()->contentToLocal(centre.x, centre.y) : centre;
  eng::TweenParams tw;
  tw.time = 100;
  tw.x = local.x;
  tw.y = local.y;
  // Canvas and old wheel may both disappear during the tween, so neither is kept alive by it.
  std::weak_ptr<Canvas> weakCanvas = c;
  std::weak_ptr<eng::DisplayObject> weakOld = old;
  tw.onComplete = [weakCanvas, weakOld, target](eng::DisplayObject& done) {
    CanvasPtr canvas = weakCanvas.lock();
    eng::ObjectPtr oldWheel = weakOld.lock();
    if (!canvas || done.removed()) return;
    eng::ObjectPtr wheel = done.shared_from_this();
    eng::ObjectPtr& slot = target == 1 ? canvas->headGroup.wheel1 : canvas->headGroup.wheel2;
    // Two wheels can be on their way to one arch; only the one that still finds the old wheel in
    // the slot is fitted.
    if (slot != oldWheel) {  // another wheel got there first
      wheel->removeSelf();
      return;
    }
    if (oldWheel)
      wheel->fields["offsetWheelRatio"] = oldWheel->fields.value("offsetWheelRatio", 0.32);
    slot = wheel;
    // Recorded only when the wheel really takes the slot, so a rejected drop does not change the
    // stored car.
    SaveTrainMsg["head"][target == 1 ? "wheel1" : "wheel2"]["name"] = wheel->name;
    if (oldWheel) oldWheel->removeSelf();
    if (canvas->carGroup) moveInto(*canvas->carGroup, wheel);
  };
  eng::transition::to(item, tw);
}

// Ends the carrying of a sticker, whether dragged or tapped. It is thrown away when it lands
// outside the allowed area or the car already holds `maxPaster`; otherwise it joins `paster`,
// moves into the car's group and becomes the chosen one.
void dropSticker(const CanvasPtr& c, const eng::GroupPtr& item, GPoint at) {
  if (!c->containerStatus[2]) return;
  playSticker(*item, false);
  if (!inAllowedArea(*c, *item, at) || c->currentPaster >= c->maxPaster) {
    item->removeSelf();
    return;
  }
  selectSticker(*c, nullptr);
  c->currentPaster += 1;
  c->paster.push_back(item);
  if (c->carGroup) moveInto(*c->carGroup, item);
  item->fields["tag"] = "head";
  selectSticker(*c, item.get(), 0.5);
  wheelsToFront(*c);
  // The carrying listener must go before the one for placed stickers is added, or both would
  // answer the same touch.
  item->removeAllTouchListeners();
  addNewTouchListener(item, c);
  // Comes last, when x and y are already in the car group's own space.
  if (c->offsetPaster) c->offsetPaster(item);
}

// The finger carries a pulled-out item until it is dropped.
void addItemListener(const eng::ObjectPtr& item, const CanvasPtr& canvas, bool wheel) {
  std::weak_ptr<eng::DisplayObject> weakItem = item;
  std::weak_ptr<Canvas> weakCanvas = canvas;
  // Shared so that the grip set at Began is still there in later calls. The item is held weakly
  // because it owns this listener.
  auto grip = std::make_shared<GPoint>();
  item->addTouchListener([weakItem, weakCanvas, wheel, grip](const eng::TouchEvent& e) {
    eng::ObjectPtr it = weakItem.lock();
    CanvasPtr c = weakCanvas.lock();
    if (!it || it->removed() || !c) return false;
    // Moves and releases of a finger that does not hold this item are ignored.
    const bool focused = eng::focusOf(e.id) == it.get();
    switch (e.phase) {
      case eng::Phase::Began:
        eng::setFocus(it.get(), e.id);
        it->fields["isFocus"] = true;
        *grip = {e.x - it->x, e.y - it->y};
        return true;
      case eng::Phase::Moved:
        if (!focused) return false;
        it->x = e.x - grip->x;
        it->y = e.y - grip->y;
        return true;
      case eng::Phase::Ended:
      case eng::Phase::Cancelled: {
        if (!focused) return false;
        const GPoint at = getWorldPos2(*it, true);
        eng::setFocus(nullptr, e.id);
        it->fields["isFocus"] = false;
        if (wheel) {
          // Removed before the drop, so the wheel cannot be gripped again while it slides to its
          // arch.
          it->removeAllTouchListeners();
          dropWheel(c, it, at);
        } else {
          dropSticker(c, std::static_pointer_cast<eng::Group>(it), at);
        }
        return true;
      }
    }
    return false;
  });
}

// A tap on a tray wheel puts it on both arches at once.
void fitBothWheels(const CanvasPtr& c, const std::string& key) {
  if (!c->containerStatus[1] || !c->carGroup) return;
  for (int target = 1; target <= 2; ++target) {
    eng::ObjectPtr& slot = target == 1 ? c->headGroup.wheel1 : c->headGroup.wheel2;
    // The new wheel copies x, y and scale as they stand, which is right only if the old one sits
    // directly in the car's group.
    if (!slot || slot->parent() != c->carGroup.get()) continue;
    eng::ObjectPtr wheel = Image ? Image->createImage(key) : nullptr;
    if (!wheel) return;
    c->carGroup->insert(wheel);
    wheel->name = key;
    wheel->xScale = slot->xScale;
    wheel->yScale = slot->yScale;
    wheel->x = slot->x;
    wheel->y = slot->y;
    wheel->fields["offsetWheelRatio"] = slot->fields.value("offsetWheelRatio", 0.32);
    eng::transition::cancel(slot.get());
    slot->removeSelf();
    slot = wheel;
    SaveTrainMsg["head"][target == 1 ? "wheel1" : "wheel2"]["name"] = key;
  }
}

// A tap on a tray sticker puts it in the middle of the car, from where the usual pull lifts it
// clear of the wheels' line.
void stickerToMiddle(const CanvasPtr& c, eng::Group& layer, const std::string& key,
                     const std::string& anim) {
  if (!c->containerStatus[2] || !c->carGroup) return;
  const std::vector<double>& shape = c->headGroup.shape;
  // Starts inside out, so any point shrinks it to fit and an outline without points can be told by
  // xMin > xMax. The outline is a flat list of x, y pairs: 0,0, 100,0, 100,60 gives the centre
  // (50, 30).
  eng::Box box{1e9, 1e9, -1e9, -1e9};
  for (size_t i = 0; i + 1 < shape.size(); i += 2) {
    box.xMin = std::min(box.xMin, shape[i]);
    box.xMax = std::max(box.xMax, shape[i]);
    box.yMin = std::min(box.yMin, shape[i + 1]);
    box.yMax = std::max(box.yMax, shape[i + 1]);
  }
  // With no outline the position of the head's canvas serves as the middle; without that either,
  // the tap does nothing.
  if (box.xMin > box.xMax && c->headCanvas)
    box = {c->headCanvas->x, c->headCanvas->y, c->headCanvas->x, c->headCanvas->y};
  if (box.xMin > box.xMax) return;
  const GPoint at =
      c->carGroup->localToContent((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
  eng::GroupPtr item = newStickerItem(key, anim);
  layer.insert(item);
  const GPoint local = layer.contentToLocal(at.x, at.y);
  item->x = local.x;
  item->y = local.y;
  // Takes the same way as a dragged sticker, so the area check and the limit hold for taps too.
  dropSticker(c, item, at);
}

}  // namespace

int gestureDirection() { return direction; }

void addCanvasListener(const CanvasPtr& canvas, std::vector<std::function<void()>> callbacks) {
  std::weak_ptr<Canvas> weak = canvas;
  canvas->canvasGroup->addTouchListener(
      [weak, callbacks = std::move(callbacks)](const eng::TouchEvent& e) {
        CanvasPtr c = weak.lock();
        return c && !c->canvasGroup->removed() ? canvasTouch(*c, callbacks, e) : false;
      });
}

// Makes a filled strip slide within its container. The bounds are measured once, here, so the
// icons must already be in the list and the list in its container.
void addTableViewTouchListener(const eng::GroupPtr& list, const std::string& mode,
                               std::function<void()> onEvent) {
  eng::Group* container = list->parent();
  if (!container) return;
  auto panel = std::make_shared<Panel>();
  panel->list = list;
  const eng::Box pb = container->contentBounds(), lb = list->contentBounds();
  // A container from 0 to 300 and a strip from 0 to 500, starting at x 0, give a range of -212 to
  // 12: either end can be drawn 12 units inside the edge.
  panel->xMin = pb.xMax - lb.xMax - 12;
  panel->xMax = pb.xMin - lb.xMin + 12;
  panel->yMin = std::min(0.0, pb.yMax - lb.yMax);
  panel->yMax = std::max(0.0, pb.yMin - lb.yMin);
  panel->onEvent = std::move(onEvent);

  if (eng::Group* outer = container->parent()) {
    if (eng::ObjectPtr floor = Image ? Image->createImage("floor") : nullptr) {
      const eng::Box fb = floor->localBounds();
      if (fb.width() > 0 && fb.height() > 0) {
        floor->xScale = realW * 1.1 / fb.width();
        floor->yScale = 68 / fb.height();
      }
      outer->insert(0, floor);
      floor->x = container->x;
      floor->y = container->y + (mode == "pencilView" ? 4 : -8);
    }
  }
  const double cw = dynamic_cast<eng::Container*>(container)
                        ? static_cast<eng::Container*>(container)->width
                        : pb.width();
  // Added only after the bounds were measured, so it does not affect the range, and placed at the
  // bottom so that icons are hit first. It lets a slide begin between icons.
  auto catcher = eng::newRect(0, 0, cw, 100, list.get());
  catcher->isVisible = false;
  catcher->isHitTestable = true;
  catcher->name = "panelTouchArea";
  list->insert(0, catcher);
  list->fields["xMin"] = panel->xMin;
  list->fields["xMax"] = panel->xMax;

  // Only "horizontal" strips slide. A "pencilView" strip merely reports the end of a touch and
  // returns false, so the touch is not claimed.
  if (mode == "horizontal") {
    list->addTouchListener([panel](const eng::TouchEvent& e) { return panelTouch(panel, e); });
  } else if (mode == "pencilView" && panel->onEvent) {
    std::function<void()> end = panel->onEvent;
    list->addTouchListener([end](const eng::TouchEvent& e) {
      if (e.phase == eng::Phase::Ended) end();
      return false;
    });
  }
}

// Lets an icon be tapped or pulled out of its strip. It works together with panelTouch, which sees
// the same touch and sets `direction` to -1 for a pull; only then is an item made and handed to
// the finger.
void addDragTouchListener(const eng::GroupPtr& icon, const CanvasPtr& canvas,
                          const std::string& kind) {
  std::weak_ptr<eng::Group> weakIcon = icon;
  std::weak_ptr<Canvas> weakCanvas = canvas;
  const bool wheel = kind == "wheel";
  icon->addTouchListener([weakIcon, weakCanvas, wheel](const eng::TouchEvent& e) {
    eng::GroupPtr ic = weakIcon.lock();
    CanvasPtr c = weakCanvas.lock();
    if (!ic || ic->removed() || !c) return false;
    if (e.phase == eng::Phase::Began) {
      if (mySoundLoader) mySoundLoader->play(kPickSound);
      // Cleared here because panelTouch ignores touches while it is set.
      if (Game) Game->isDrawTouch = false;
      return false;
    }
    // A release less than 6 units from the start counts as a tap and fits the item directly. It
    // returns false so that the strip can still end its own touch.
    if (e.phase == eng::Phase::Ended && lengthOf({e.xStart, e.yStart}, {e.x, e.y}) < 6) {
      const std::string key = ic->fields.value("tiedUpWith", "");
      eng::Group* layer =
          c->carGroup && c->carGroup->parent() ? c->carGroup->parent() : &eng::stage();
      if (wheel)
        fitBothWheels(c, key);
      else
        stickerToMiddle(c, *layer, key, ic->fields.value("animationName", ""));
      return false;
    }
    if (e.phase != eng::Phase::Moved || direction != -1) return false;
    // Used up at once, so one pull makes one item and not one per move.
    direction = 0;
    eng::setFocus(ic.get(), e.id);
    const std::string key = ic->fields.value("tiedUpWith", "");
    const std::string anim = ic->fields.value("animationName", "");
    eng::ObjectPtr item;
    if (wheel) {
      item = Image ? Image->createImage(key) : nullptr;
      if (!item) return true;
      item->scale(2, 2);
      item->name = key;
    } else {
      item = newStickerItem(key, anim);
      playSticker(*item, true);
    }
    eng::Group* layer =
        c->carGroup && c->carGroup->parent() ? c->carGroup->parent() : &eng::stage();
    layer->insert(item);
    const GPoint at = ic->localToContent(0, 0);
    const GPoint local = layer->contentToLocal(at.x, at.y);
    item->x = local.x;
    item->y = local.y;
    addItemListener(item, c, wheel);
    // The item gets a made-up Began at the finger's present position, so its listener takes focus
    // and grip as if it had been touched there. The item must be in place first, because the grip
    // is measured from its x and y.
    eng::TouchEvent down = e;
    down.phase = eng::Phase::Began;
    item->dispatchTouch(down);
    return true;
  });
}

// Lets a sticker already on the car be moved, chosen or thrown off. It plays while held and rests
// again on release; dropped outside the allowed area it is removed.
void addNewTouchListener(const eng::GroupPtr& sticker, const CanvasPtr& canvas) {
  std::weak_ptr<eng::Group> weakSticker = sticker;
  std::weak_ptr<Canvas> weakCanvas = canvas;
  auto grip = std::make_shared<GPoint>();
  sticker->addTouchListener([weakSticker, weakCanvas, grip](const eng::TouchEvent& e) {
    eng::GroupPtr s = weakSticker.lock();
    CanvasPtr c = weakCanvas.lock();
    if (!s || s->removed() || !c || !c->containerStatus[2]) return false;
    const bool focused = eng::focusOf(e.id) == s.get();
    switch (e.phase) {
      case eng::Phase::Began:
        eng::setFocus(s.get(), e.id);
        s->fields["isFocus"] = true;
        s->toFront();
        // The sticker was just raised above everything in its group, so the wheels have to be
        // raised again after it.
        wheelsToFront(*c);
        *grip = {e.x - s->x, e.y - s->y};
        playSticker(*s, true);
        selectSticker(*c, s.get(), 0.5);
        break;
      case eng::Phase::Moved:
        if (focused) {
          s->x = e.x - grip->x;
          s->y = e.y - grip->y;
        }
        break;
      case eng::Phase::Ended:
        if (focused) {
          playSticker(*s, false);
          const GPoint at = getWorldPos2(*s, true);
          if (inAllowedArea(*c, *s, at)) {
            selectSticker(*c, s.get(), 0.5);
            if (c->offsetPaster) c->offsetPaster(s);
          } else {
            removeSticker(*c, s.get(), 1);
          }
          wheelsToFront(*c);
          eng::setFocus(nullptr, e.id);
          s->fields["isFocus"] = false;
        }
        break;
      case eng::Phase::Cancelled:
        break;
    }
    return true;
  });
}

eng::GroupPtr newStickerItem(const std::string& key, const std::string& animationName) {
  auto holder = eng::newGroup();
  holder->name = key;
  eng::ObjectPtr pic =
      Image ? Image->createImage(animationName.empty() ? key : animationName) : nullptr;
  // With no picture a plain square stands in, so the result always has a first child to measure
  // and to touch.
  if (!pic) pic = eng::newRect(0, 0, 30, 30);
  holder->insert(pic);
  const eng::Box b = pic->contentBounds();
  // At least 1 by 1, so an empty picture does not give a box without size.
  auto outline =
      eng::newRect(0, 0, std::max(1.0, b.width()), std::max(1.0, b.height()), holder.get());
  outline->name = "outline";
  outline->fill = {0, 0, 0, 0};
  // Opaque, so that it shows on any paint; the outline's alpha says which is chosen.
  outline->strokeWidth = 1;
  outline->stroke = Game ? Game->pasterStrokeColor : eng::Color{0.3f, 0.8f, 0.95f, 0.4f};
  outline->stroke.a = 1;
  // Hidden until setStickerOutline raises it for the chosen sticker.
  outline->alpha = 0;
  if (!animationName.empty()) holder->fields["animationName"] = animationName;
  holder->fields["canControl"] = false;
  return holder;
}

void setStickerOutline(eng::DisplayObject& sticker, double alpha) {
  auto* g = dynamic_cast<eng::Group*>(&sticker);
  if (!g) return;
  for (const eng::ObjectPtr& child : g->children())
    if (child->name == "outline") child->alpha = alpha;
}

// Acts only on stickers whose table entry names an animation and whose picture is a sprite.
// Stopping also goes back to frame 1, so a resting sticker always shows the same picture.
void playSticker(eng::DisplayObject& sticker, bool play) {
  const PasterItem* entry = pasterEntry(sticker.name);
  eng::Sprite* sprite = stickerSprite(sticker);
  if (!entry || !entry->animationName || !sprite) return;
  if (play) {
    sprite->play();
  } else {
    sprite->pause();
    sprite->setFrame(1);
  }
}

// Keeps at most one sticker chosen: the flag and the outline are set together on every sticker in
// `paster`. A null `chosen` clears them all.
void selectSticker(Canvas& canvas, eng::DisplayObject* chosen, double alpha) {
  for (const eng::ObjectPtr& s : canvas.paster) {
    const bool on = s.get() == chosen;
    s->fields["canControl"] = on;
    setStickerOutline(*s, on ? alpha : 0);
  }
}

// Takes the sticker off the car and chooses the last one left in `paster`, if there is one. The
// pointer must not be null, and something other than `paster` must keep the sticker alive, as it
// is still used after the erase.
void removeSticker(Canvas& canvas, eng::DisplayObject* sticker, double outlineAlpha) {
  for (auto it = canvas.paster.begin(); it != canvas.paster.end(); ++it) {
    if (it->get() == sticker) {
      canvas.paster.erase(it);
      break;
    }
  }
  eng::transition::cancel(sticker);
  sticker->removeSelf();
  selectSticker(canvas, canvas.paster.empty() ? nullptr : canvas.paster.back().get(), outlineAlpha);
  // Lowered along with the list so that the limit in dropSticker frees a place again; it does not
  // go below 0.
  canvas.currentPaster = std::max(0, canvas.currentPaster - 1);
}
