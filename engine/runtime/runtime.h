// The one piece of mutable engine state: the stage, the clock, the metrics and the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/runtime/screen.h"

namespace eng {

struct RunOptions {
  bool headless = false;
  int windowW = 960, windowH = 640;
  bool softwareRenderer = false;
  std::string docsDir;      // "" = the user's per-application data folder
  std::string resourceDir;  // "" = "res" next to the executable
  std::string scriptFile;   // headless input script
  bool trace = false;       // print scene changes and console lines to stdout
  bool stats = false;       // print the frame report once a second
  uint32_t seed = 0;
  long maxFrames = -1;       // stop after this many frames (-1: no limit)
  int fps = 60;              // headless: frames a second of virtual time
  std::string platformName;  // "" = the real platform's name
};

// Parses the engine's standard options (--headless, --docs, --window, --script, --trace, --stats,
// --seed, --frames, --fps, --platform, --renderer, --resources); options it does not know go to
// `rest` in order.
bool parseRunOptions(int argc, char** argv, RunOptions& out, std::vector<std::string>& rest,
                     std::string& error);

// Stage, clock and metrics, valid between init and shutdown.
Group& stage();
const ScreenMetrics& metrics();
double nowMs();  // time of the current frame, ms since start

// The simulation (frame listeners, physics, the late-frame listeners after it) moves in fixed
// steps of kStepMs taken from the time that passes, so a run plays the same at any frame rate;
// timers and transitions keep real time. A frame takes at most kMostStepsPerFrame steps: past
// that the game slows down rather than falling further behind.
constexpr double kStepMs = 1000.0 / 60.0;
constexpr int kMostStepsPerFrame = 4;
double simulatedMs();  // time of the last fixed step, ms since start
int stepsThisFrame();  // fixed steps the current frame took (0 to kMostStepsPerFrame)
// Length of one frame of virtual time in headless runs (1000 / --fps).
double virtualFrameMs();
uint64_t frameNumber();
const std::string& platformName();
bool isHeadless();

// Prints one console line (also to the trace when tracing).
void print(const std::string& line);
// Sends console lines to `sink` instead of standard output, until shutdown or an empty sink;
// tests read what the game printed this way. Returns the sink it replaces.
using PrintSink = std::function<void(const std::string&)>;
PrintSink setPrintSink(PrintSink sink);

// Brings the engine up (window or offscreen, renderer, audio, folders, physics world).
bool init(const RunOptions& opts);
// Runs frames until exit; `startup` runs once before the first frame. Returns the exit status.
int run(const std::function<void()>& startup);
// Runs exactly one frame (tests and benchmarks); dtMs of virtual time passes, and with it as many
// fixed steps of the simulation as are due.
void stepFrame(double dtMs = kStepMs);
void requestExit(int status = 0);
// Frames skip drawing while off (benchmarks time the rest of a frame on its own).
void setDrawingEnabled(bool on);
void shutdown();

// Platform: status bar, idle timer, opening a web address (never through a shell).
void setStatusBarHidden(bool hidden);
void setIdleTimer(bool enabled);
bool openURL(const std::string& url);
// The desktop window: full screen at the desktop's resolution, or a window of its own size.
// Each change of size reaches the system listeners as SystemEvent::Resize.
void setFullscreen(bool on);
bool isFullscreen();
void setWindowSize(int w, int h);
// The window's size in points; false without a window.
bool windowSize(int& w, int& h);
// The window's icon (what a desktop's task bar shows) from a PNG file; false when it cannot be
// read.
bool setWindowIcon(const std::string& fullPath);
void setBackgroundColor(Color c);
// Random numbers from the run's seed, so headless runs repeat.
double random01();
int randomInt(int lo, int hi);

}  // namespace eng
