// Sizes are read from the picture as shown, so the parts keep their place at any variant.
#include "game/scene/helper/menu_parts.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "game/globals.h"
#include "game/libs/helper.h"
#include "game/scene/helper/image.h"

eng::ObjectPtr menuPicture(const std::string& key, eng::Group& into) {
  eng::ObjectPtr o = Image ? Image->createImage(key) : nullptr;
  if (!o) {
    o = eng::newRect(0, 0, 32, 32);
    o->name = key;
  }
  into.insert(o);
  return o;
}

double shownWidth(const eng::DisplayObject& o) {
  return o.localBounds().width() * std::abs(o.xScale);
}
double shownHeight(const eng::DisplayObject& o) {
  return o.localBounds().height() * std::abs(o.yScale);
}

eng::ObjectPtr addMoon(eng::Group& into) {
  eng::ObjectPtr m = menuPicture("menu_moon", into);
  // Where the ground picture (594 x 360) would have it when stretched over the screen.
  const double s = std::min(realW / 594, realH / 360);
  // The smaller ratio keeps the moon round and within both axes: a 480 x 320 screen gives
  // min(0.81, 0.89) = 0.81.
  m->xScale = m->yScale = s;
  m->x = L + 0.36 * realW;
  // Read after the scale is set, since shownHeight depends on it. A tall moon is pushed down until
  // its top is 4 units below Ceiling.
  m->y = Ceiling + std::max(0.16 * realH, shownHeight(*m) / 2 + 4);
  return m;
}

eng::ObjectPtr addFrame(eng::Group& into) {
  eng::ObjectPtr f = menuPicture("bkg_frame", into);
  sizeTo(*f, realW, realH);
  f->x = centerX;
  f->y = centerY;
  return f;
}

bool displayIs640Or320Wide() {
  const int w = eng::metrics().windowW;
  return w == 640 || w == 320;
}

eng::ObjectPtr addPumpkin(eng::Group& into, bool lift) {
  eng::ObjectPtr p = menuPicture("pumpkin", into);
  p->anchorX = 0.45;
  p->anchorY = 0.03;
  // A full width is taken off although the anchor sits at 0.45, which leaves 0.45 of the width
  // free at the right edge.
  p->x = R - shownWidth(*p);
  p->y = centerY - shownHeight(*p) - (lift ? 4 : 0);
  return p;
}

void hangPumpkinBehind(eng::DisplayObject& pumpkin, const eng::DisplayObject& cells) {
  eng::Group* parent = pumpkin.parent();
  if (!parent || cells.parent() != parent) return;
  // Holds the pumpkin alive, as the group may be its only owner when remove lets go of it.
  const eng::ObjectPtr keep = pumpkin.shared_from_this();
  parent->remove(&pumpkin);
  // The index is looked up after the removal, because taking out a pumpkin that lay below the
  // cells shifts them down by one.
  parent->insert(static_cast<size_t>(std::max(0, parent->indexOf(&cells))), keep);
}

void PumpkinSway::step() {
  counter = (counter + 1) % 360;
  // Adds a step instead of setting an angle. The cosine steps cancel out over 180 frames, so a
  // visible pumpkin swings about 43 degrees to each side without drifting.
  if (pumpkin && pumpkin->isVisible)
    pumpkin->rotation += 1.5 * std::cos(2.0 * counter * 3.14159265358979323846 / 180);
}

void PageDots::mark(int page) {
  // Pages count from 1 and dots from 0; a page out of range leaves the marker where it is.
  if (!dot || page < 1 || page > static_cast<int>(frame.size())) return;
  dot->x = frame[page - 1]->x;
  dot->y = frame[page - 1]->y;
}

PageDots addPageDots(eng::Group& into, int pages, double y) {
  PageDots d;
  d.row = eng::newGroup(&into);
  d.row->name = "page_dots";
  for (int i = 0; i < pages; ++i) {
    eng::ObjectPtr w = menuPicture("dot_white", *d.row);
    sizeTo(*w, 12, 12);
    w->x = 20.0 * i;
    d.frame.push_back(w);
  }
  d.dot = menuPicture("dot_black", *d.row);
  sizeTo(*d.dot, 12, 12);
  const double width = d.row->localBounds().width();
  d.row->x = centerX - width / 2;
  d.row->y = y;
  return d;
}

void fadeChannelTo(int channel, double volume, double ms) {
  const double from = eng::audio::getVolume(channel);
  // One step per 50 ms, so 1000 ms gives 20 steps; the minimum of 1 keeps a very short fade from
  // dividing by zero.
  const int steps = std::max(1, static_cast<int>(ms / 50));
  eng::ownedByRun([&] {
    eng::performWithDelay(
        ms / steps,
        [channel, from, volume, steps](const eng::TimerEvent& e) {
          // Works from the volume read at the start, so each step overwrites changes made to the
          // channel meanwhile. From 1 to 0 in 20 steps, count 10 gives 0.5.
          eng::audio::setVolume(channel, from + (volume - from) * e.count / steps);
        },
        steps);
  });
}

int storedWhole(const nlohmann::json& v, int fallback, int lo, int hi) {
  if (!v.is_number()) return fallback;
  const double d = v.get<double>();
  if (!std::isfinite(d)) return fallback;
  // Rounds down and clamps while still a double, since casting a value too large for int is
  // undefined. With 1..5, 2.9 gives 2 and 7.9 gives 5. lo must not exceed hi.
  return static_cast<int>(std::clamp(std::floor(d), double(lo), double(hi)));
}
