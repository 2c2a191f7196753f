// A long afternoon of play on the real game, in rounds: home with its cover cars, the gallery
// (pages swiped, one car deleted), a design saved through the picker and the designer, level
// select, and a run of courses with restarts, wins and next levels, with suspends and resumes
// between. Each screen is measured at the same point of every round, and what it holds must come
// back to what it held the first time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/runtime/counts.h"
#include "scenario.h"

struct Holdings {
  eng::LiveCounts live;
  long resourceTextures = 0;  // pictures read from the game's own resources (a bounded cache)
  long openFiles = 0;         // entries of /proc/self/fd
  std::string differences(const Holdings& baseline) const;  // "" when equal
};
Holdings holdingsNow();
// The first object of that name that is shown (it and every parent visible).
eng::ObjectPtr shownNamed(const std::string& name);
long residentKb();

struct SoakOptions {
  double minutes = 3;          // of virtual time; a round that has begun is finished
  int levelsPerRound = 2;      // courses driven one after another from level 1
  int restartsPerLevel = 2;    // restarts from the pause panel before the win
  double rssCheckAfter = 0;    // minutes: resident memory is compared with its level then
  bool checkResident = true;   // off where a memory checker holds freed blocks back
  bool drawEveryFrame = true;  // off: only the frames around each check are drawn
};

struct SoakFigures {
  int rounds = 0, designs = 0, deletes = 0, restarts = 0, nextLevels = 0, suspends = 0;
  int checkpoints = 0;
  std::map<std::string, Holdings> baselines;  // by screen
  long rssAtCheckKb = 0, rssEndKb = 0, rssMaxAfterCheckKb = 0;
  double minutesPlayed = 0;
  std::string report() const;
};

// Plays on `game` (already at the home screen) until the time is up; every failed check is a
// test failure naming the round and the step.
SoakFigures playSoak(Scenario& game, const SoakOptions& options);
