// The soak: a long run of play in one process in which no screen may keep more than it kept the
// first time, and resident memory stays level. A few virtual minutes here; scripts/soak.sh plays
// an hour (GRUMBCAR_SOAK_MINUTES) and prints the figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "menu_fixture.h"
#include "scenario.h"
#include "soak_run.h"

namespace {

bool underMemoryChecker() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

double envNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atof(v) : fallback;
}

}  // namespace

TEST(Soak, EveryScreenGivesBackWhatItHeldAndMemoryStaysLevel) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 5);
  o.seed = 11;
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));

  SoakOptions s;
  s.minutes = envNumber("GRUMBCAR_SOAK_MINUTES", 3);
  const bool hour = s.minutes >= 30;
  s.levelsPerRound = hour ? 12 : 3;
  s.restartsPerLevel = hour ? 3 : 1;
  s.rssCheckAfter = hour ? 10 : s.minutes / 2;
  s.checkResident = !underMemoryChecker();
  s.drawEveryFrame = hour;
  const SoakFigures f = playSoak(game, s);
  std::printf("%s", f.report().c_str());
  EXPECT_GE(f.rounds, 3) << "too short to compare a screen with its first compared visit";
  if (hour) {
    EXPECT_GE(f.designs, 20);
    EXPECT_GE(f.restarts + f.nextLevels, 100);
  }
}
