// The grain flickers by swapping two mirrored noise pictures; one scratch at a time flashes by.
#include "game/scene/helper/film_grain.h"

#include <memory>

#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/libs/counter.h"
#include "game/scene/helper/image.h"

namespace {

eng::ObjectPtr picture(const char* key, eng::Group& parent) {
  eng::ObjectPtr obj = Image ? Image->createImage(key) : nullptr;
  // An empty group stands in when there is no catalogue or it returns null, so callers can use the
  // result without a check.
  if (!obj) obj = eng::newGroup();
  parent.insert(obj);
  return obj;
}

void fillScreen(eng::DisplayObject& obj) {
  // Only real images are stretched to the screen; a group standing in for one has no picture size
  // to set and is just centred.
  if (auto* img = dynamic_cast<eng::Image*>(&obj)) {
    img->width = realW;
    img->height = realH;
  }
  obj.x = centerX;
  obj.y = centerY;
}

using Weak = std::weak_ptr<eng::DisplayObject>;

bool gone(const Weak& w) {
  auto obj = w.lock();
  // An object can be taken off the display while something still holds a reference to it, so an
  // expired pointer is not the only sign that it is gone.
  return !obj || obj->removed();
}

// The next scratch after a pause of 100 to 1000 ms, shown for 50 ms. Only weak references are
// held, so a timer that outlives its screen finds nothing to show.
void scheduleScratch(std::array<Weak, 3> lines, TimerRecord& timers) {
  // The callbacks run after this function has returned, so they keep the record's address; the
  // record has to outlive its pending timers.
  TimerRecord* record = &timers;
  timers.performWithDelay(eng::randomInt(100, 1000), [lines, record](const eng::TimerEvent&) {
    const Weak pick = lines[eng::randomInt(0, 2)];
    // Returning without scheduling anything ends the chain for good.
    if (gone(pick)) return;
    eng::ObjectPtr line = pick.lock();
    line->x = eng::randomInt(30, static_cast<int>(realW) - 30);
    line->isVisible = true;
    record->performWithDelay(50, [lines, record, pick](const eng::TimerEvent&) {
      if (gone(pick)) return;
      pick.lock()->isVisible = false;
      // The next scratch is scheduled only once this one is hidden, which keeps two from showing
      // together.
      scheduleScratch(lines, *record);
    });
  });
}

}  // namespace

FilmGrain addFilmGrain(eng::Group& view, TimerRecord& timers) {
  FilmGrain grain;
  grain.group = eng::newGroup(&view);
  grain.group->name = "filmGrain";
  for (int i = 0; i < 2; ++i) {
    eng::ObjectPtr snow = picture("screenSnow", *grain.group);
    fillScreen(*snow);
    snow->blend = eng::BlendMode::Multiply;
    snow->alpha = 0.5;
    // Flipping both axes makes the same noise picture read as a second, different grain.
    if (i == 1) snow->xScale = snow->yScale = -1;
    grain.snow[i] = snow;
  }
  const char* lines[] = {"line1", "line2", "line3"};
  for (int i = 0; i < 3; ++i) {
    grain.scratches[i] = picture(lines[i], *grain.group);
    grain.scratches[i]->y = centerY;
    grain.scratches[i]->isVisible = false;
  }
  grain.vignette = picture("frontBlack", *grain.group);
  fillScreen(*grain.vignette);

  const std::array<Weak, 2> snow{grain.snow[0], grain.snow[1]};
  timers.performWithDelay(
      80,
      [snow](const eng::TimerEvent& e) {
        if (gone(snow[0]) || gone(snow[1])) return;
        // Even ticks show the first picture and odd ticks the second, so one of the two is visible
        // after each 80 ms tick.
        const bool firstShows = e.count % 2 == 0;
        snow[0].lock()->isVisible = firstShows;
        snow[1].lock()->isVisible = !firstShows;
      },
      0);
  scheduleScratch({grain.scratches[0], grain.scratches[1], grain.scratches[2]}, timers);
  return grain;
}
