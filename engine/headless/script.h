// The headless input script: one command a line, coordinates in content units, times in ms.
#pragma once

#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

struct ScriptStep {
  enum Op { Touch, Key, Suspend, Resume, Exit, Shot, Dump, Quit, WaitMs, WaitFrames } op = Quit;
  Phase phase = Phase::Began;
  int id = 0;
  double x = 0, y = 0;
  double amount = 0;                  // ms or frames to wait
  std::string arg;                    // key name or file
  bool keyDown = true, keyUp = true;  // key: press and release, or only one of them
  int line = 0;
};

// Turns a script into the steps the driver runs; on the first bad line, false and an error that
// names the line number and its text.
bool parseScript(const std::string& text, std::vector<ScriptStep>& out, std::string& error);

}  // namespace eng
