// Flights in the coordinates of the creature group, which does not scroll with the course.
#include "game/scene/helper/flights.h"

#include <functional>

#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/transition.h"
#include "game/globals.h"
#include "game/scene/helper/animater.h"
#include "game/scene/helper/sound_ids.h"
#include "game/scene/helper/sound_list.h"

namespace {

constexpr double kFlightMs = 5000;

struct BatFlight {
  std::function<std::shared_ptr<eng::Sprite>()> make;
  eng::Point from, to;
};

int around(double centre, int half) {
  // The centre is cut to a whole number before the spread is applied: 40 with a half of 180 ranges
  // from -140 to 220.
  return eng::randomInt(static_cast<int>(centre) - half, static_cast<int>(centre) + half);
}

void removeOnArrival(eng::DisplayObject& obj) { obj.removeSelf(); }

}  // namespace

void launchBatFlight(eng::Group& creatures) {
  const BatFlight flights[] = {
      {createBat1, {40, 420}, {540, -40}},
      {createBat2, {420, 420}, {-40, -40}},
      {createBat3, {240, 420}, {320, -40}},
  };
  // Picked once, before the loop, so the whole flock shares one kind of bat and one route.
  const BatFlight& flight = flights[eng::randomInt(0, 2)];
  const int count = eng::randomInt(8, 15);
  const double endScale = eng::randomInt(1, 3) / 10.0;
  // The spreads are also drawn once per flock, while each bat gets its own point inside them. The
  // end spread is much narrower than the start, so the bats draw together as they shrink from 1.2
  // to between 0.1 and 0.3.
  const int startHalfW = eng::randomInt(180, 240), startHalfH = eng::randomInt(60, 80);
  const int endHalfW = eng::randomInt(30, 40), endHalfH = eng::randomInt(15, 20);
  for (int i = 0; i < count; ++i) {
    auto bat = flight.make();
    bat->x = around(flight.from.x, startHalfW);
    bat->y = around(flight.from.y, startHalfH);
    creatures.insert(bat);
    bat->play();
    bat->xScale = bat->yScale = 1.2;
    eng::TweenParams move;
    move.time = kFlightMs;
    move.x = around(flight.to.x, endHalfW);
    move.y = around(flight.to.y, endHalfH);
    move.xScale = move.yScale = endScale;
    // Each bat takes itself out of the creature group when its tween ends, so flocks do not pile
    // up there.
    move.onComplete = removeOnArrival;
    eng::transition::to(bat, move);
  }
  // Without a sound loader the flight still runs, only silently.
  if (!mySoundLoader) return;
  mySoundLoader->play(sound_id::kBat);
  const int channel = mySoundLoader->findTargetChannel(sound_id::kBat).value_or(2);
  // If the first call left nothing playing on the channel, the sound is started there again,
  // looping and faded in over 500 ms.
  if (!eng::audio::isChannelPlaying(channel)) {
    mySoundLoader->play(sound_id::kBat, {{"channel", channel}, {"loops", -1}, {"fadein", 500}});
  }
  // The fade lasts as long as the flight, so the sound dies away as the bats arrive.
  eng::audio::fadeOut(channel, kFlightMs);
}

void launchSorceressFlight(eng::Group& creatures) {
  const bool leftToRight = eng::randomInt(0, 1) == 1;
  auto sorc = createSorc();
  // Both ends of the crossing lie 20 units beyond the screen edges, so she neither appears nor
  // vanishes in view.
  sorc->x = leftToRight ? L - 20 : R + 20;
  sorc->y = 100;
  if (leftToRight) sorc->xScale = -1;
  creatures.insert(sorc);
  sorc->play();
  eng::TweenParams move;
  move.time = kFlightMs;
  move.x = leftToRight ? R + 20 : L - 20;
  move.easing = eng::Easing::InQuart;
  move.onComplete = removeOnArrival;
  eng::transition::to(sorc, move);
}
