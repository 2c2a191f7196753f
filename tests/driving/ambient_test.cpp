// Film grain, confetti and the night creatures' flights.
#include <string>

#include "engine/display/sprite.h"
#include "game/libs/counter.h"
#include "game/libs/floating.h"
#include "game/scene/helper/film_grain.h"
#include "game/scene/helper/flights.h"
#include "tests/driving/driving_fixture.h"

namespace {

// Counts each line's own flag, whatever its parents show.
int visibleCount(const std::array<eng::ObjectPtr, 3>& lines) {
  int n = 0;
  for (const auto& l : lines) n += l->isVisible ? 1 : 0;
  return n;
}

TEST_F(DrivingTest, FilmGrainShowsOneGrainPictureAndAtMostOneScratch) {
  auto view = eng::newGroup(&eng::stage());
  TimerRecord timers;
  FilmGrain grain = addFilmGrain(*view, timers);
  ASSERT_EQ(grain.group->numChildren(), 6u);
  EXPECT_EQ(grain.snow[0]->blend, eng::BlendMode::Multiply);
  EXPECT_EQ(grain.snow[1]->xScale, -1);
  // Both pictures show until the first swap; from then on exactly one does, which the loop below
  // checks after each frame.
  EXPECT_TRUE(grain.snow[0]->isVisible && grain.snow[1]->isVisible);
  frames(6);  // 100 ms: the first swap has happened
  int scratchesSeen = 0;
  for (int i = 0; i < 600; ++i) {
    frames(1);
    ASSERT_NE(grain.snow[0]->isVisible, grain.snow[1]->isVisible) << "frame " << i;
    const int shown = visibleCount(grain.scratches);
    ASSERT_LE(shown, 1);
    scratchesSeen += shown;
  }
  // Without this the limit of one scratch would also hold if none ever appeared.
  EXPECT_GT(scratchesSeen, 0);
  timers.clear();
  const bool first = grain.snow[0]->isVisible;
  // Twenty frames are over 300 ms, well past the 100 ms a swap took at first.
  frames(20);
  EXPECT_EQ(grain.snow[0]->isVisible, first);  // cleared record: the flicker stops
}

TEST_F(DrivingTest, ConfettiMakesOnePieceAFrameUpToItsCountAndEmpties) {
  Floating confetti("coloured", 200);
  confetti.setPause(true);
  // Called directly, so the pause is tested on step() itself and not on the frame loop.
  confetti.step();
  EXPECT_EQ(confetti.made, 0);  // paused: nothing made, nothing moves
  confetti.setPause(false);
  confetti.start();
  frames(1);
  EXPECT_EQ(confetti.made, 1);
  // A piece made beyond the keep box at either side leaves in the frame it was made.
  while (confetti.pieces.empty() && confetti.made < 20) frames(1);
  ASSERT_FALSE(confetti.pieces.empty());
  // Holds the piece itself, so its height can still be read whatever happens to the list.
  eng::ObjectPtr first = confetti.pieces[0].obj;
  const double y = first->y;
  confetti.setPause(true);
  frames(5);
  EXPECT_EQ(first->y, y);
  confetti.setPause(false);
  // At one piece a frame, 250 frames are more than enough for the rest of the 200.
  frames(250);
  EXPECT_EQ(confetti.made, 200);
  frames(300);  // every piece falls at least 2 units a frame
  EXPECT_TRUE(confetti.pieces.empty());
  EXPECT_EQ(confetti.group->numChildren(), 0u);
  confetti.clear();
  EXPECT_EQ(confetti.group, nullptr);
  confetti.start();  // a cleared record stays cleared
  frames(2);
  EXPECT_EQ(confetti.made, 200);
}

// The number of bats varies from flight to flight, so only its range is fixed; the kind is taken
// from the first bat and the others must match it.
TEST_F(DrivingTest, ABatFlightIsOneKindOfBatAndVanishesAfterFiveSeconds) {
  auto sky = eng::newGroup(&eng::stage());
  launchBatFlight(*sky);
  const size_t n = sky->numChildren();
  EXPECT_GE(n, 8u);
  EXPECT_LE(n, 15u);
  const std::string kind = sky->at(0)->name;
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(sky->at(i)->name, kind);
    auto* bat = dynamic_cast<eng::Sprite*>(sky->at(i).get());
    ASSERT_NE(bat, nullptr);
    EXPECT_TRUE(bat->isPlaying());
    EXPECT_EQ(bat->xScale, 1.2);
  }
  // About 304 frames, three more than five seconds need.
  frames(5000 / 16.6 + 3);
  EXPECT_EQ(sky->numChildren(), 0u);
}

TEST_F(DrivingTest, TheSorceressIsMirroredOnlyFlyingLeftToRight) {
  auto sky = eng::newGroup(&eng::stage());
  bool seen[2] = {false, false};
  // The side is not known beforehand, so flights are launched until both have been seen, 40 at
  // most.
  for (int i = 0; i < 40 && !(seen[0] && seen[1]); ++i) {
    launchSorceressFlight(*sky);
    // Earlier flights are still in the sky, so the newest is the last child. No frame has run
    // since its launch, so x still tells the side it starts from.
    const eng::ObjectPtr sorc = sky->at(sky->numChildren() - 1);
    const bool leftToRight = sorc->x < centerX;
    EXPECT_EQ(sorc->xScale, leftToRight ? -1 : 1);
    seen[leftToRight] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  // No frames passed between the launches, so one wait outlasts all the flights.
  frames(5000 / 16.6 + 3);
  EXPECT_EQ(sky->numChildren(), 0u);
}

}  // namespace
