// A child who drives carefully, playing the driving screen in process and closed-loop: every few
// frames it looks at the course (where the balls are and how they move, whether a drawbridge's
// deck is down, how the car leans and how fast it goes) and touches the screen as a careful child
// would:
//
//   - hold the right half (forward);
//   - short of a turning or swinging ball or a drawbridge, ease off and back up to the sign in
//     front of it, and go once the ball passes the bottom going away or the deck comes down;
//   - let go while the car tips on a bridge or a seesaw;
//   - press turn once the car lies still on its back, again a second later if it still does;
//   - back up a little when the car is held forward and does not move.
//
// The driving screen must be showing a run that has started; it plays until the run is won or
// failed or the time runs out.
#pragma once

#include <string>
#include <vector>

struct CarefulPlay {
  bool won = false, failed = false;
  bool passed = false;           // past CarefulOptions::passedThis without failing
  double seconds = 0;            // frames played, in seconds of the run
  int turnPresses = 0;           // every press of the turn button
  int mostPressesToRight = 0;    // the most presses one tip needed before the car stood again
  int tips = 0;                  // times the car lay on its back
  int backUps = 0;               // times it backed up because it was stuck
  double carX = 0;               // where the car's body was at the end
  std::string lostTo;            // the picture of the hazard that failed the run
  std::vector<std::string> log;  // what the child did and when, for a failing test's message
  std::string describe() const;
};

struct CarefulOptions {
  int startFrames = 0;  // the child waits this long before the first touch
  int everyFrames = 3;  // how often the child looks
  int limitFrames = 60 * 240;
  bool trace = false;  // print each decision as it is taken
  // With drawing on, a picture into this folder every second while tracing.
  std::string shotDir;
  double traceFrom = 1e9;
  // Standing at a sign, the child is ready to watch for the cue only this long after arriving.
  int readyAfterFrames = 0;
  // Stop playing once the car is past this ball or deck (a sprite of lookAtCourse()).
  const void* passedThis =
      nullptr;  // and every look while the car is in the 1500 units after this x
};

CarefulPlay playCarefully(const CarefulOptions& options = {});

// The course as the child sees it, for tests that look at one part of it.
struct CourseSights {
  struct Ball {
    const void* sprite;            // the swing
    double pivotX, pivotY, reach;  // the hook and the ball's distance from it
    double stopX;                  // the sign in front of it
    double roadY;                  // the road's top at the sign
  };
  struct Deck {
    const void* sprite;
    double hingeX, length, stopX;
  };
  struct Span {
    double x0, x1;  // a bridge or a seesaw
  };
  std::vector<Ball> balls;
  std::vector<Deck> decks;
  std::vector<Span> tippy;
};
CourseSights lookAtCourse();
