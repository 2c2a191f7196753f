// What tests and QA use of the headless driver while a run is live: script lines and the dump.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {

// Runs script lines (the commands of `--script`) in the live run, frame by frame, until they are
// done or the game asks to exit; their waits count from now. False, with an error naming the bad
// line, when a line does not parse (nothing then runs), or when they are still running after
// `limitMs` of virtual time.
bool runScriptLines(const std::string& text, std::string& error, double limitMs = 600000);

// The display tree as JSON: each node's type, name (a text's own text), x, y, xScale, yScale,
// rotation, alpha, isVisible, bounds in content units, fields (the game's plain values: numbers,
// texts and flags) and children; the root also holds the screen metrics and the scene's name.
nlohmann::json dumpTree();

// The line of the `--script` file the run has come to while it is still under way; 0 when there is
// no script or it has ended. A run stopped by `--frames` tells by it that the script was cut short.
int unfinishedScriptLine();

// True while one scene is giving way to another.
bool sceneChanging();

// Marks every library loaded so far (the GL driver and what it brought) as never to be unloaded.
// Tests start and stop headless runs many times in one process: the driver then loads once, and
// leak checks can still name the driver's own leftovers at exit.
void keepLoadedLibraries();

}  // namespace eng
