// The runtime: start-up options, init and shutdown, the frame loop and the platform services.
#include "engine/runtime/runtime.h"

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/files/folders.h"
#include "engine/headless/headless.h"
#include "engine/media/picture.h"  // Required for: loadPixels (the window icon)
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/runtime/internal.h"
#include "engine/runtime/stop_signals.h"

namespace eng {

// One Runtime serves run after run in the process: init and shutdown put its fields back through
// resetRun instead of making a new object. A field added to Runtime therefore carries over into
// the next run unless a line there resets it, as physics and audio do on purpose.
Runtime& rt() {
  static Runtime* r = new Runtime;  // lives to the end of the process, like the engine's thread
  return *r;
}

// Accepts s when strtol uses it up to the end, so "12x" fails at the 'x'. On failure out may still
// have been written (12 here), so callers must look at the result first.
static bool parseInt(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  out = std::strtol(s.c_str(), &end, 10);
  return end && *end == '\0' && errno != ERANGE;
}

// How each option that takes a value is written, for the line that refuses a wrong one.
static std::string usageOf(const std::string& option) {
  static const std::map<std::string, std::string> usage = {
      {"--docs", "--docs DIR"},
      {"--resources", "--resources DIR"},
      {"--script", "--script FILE"},
      {"--platform", "--platform NAME"},
      {"--window", "--window WxH"},
      {"--seed", "--seed N (0 to 4294967295)"},
      {"--frames", "--frames N"},
      {"--fps", "--fps N (1 to 1000)"},
      {"--renderer", "--renderer software|default"}};
  auto it = usage.find(option);
  return it == usage.end() ? option : it->second;
}

// Stops at the first bad option with error filled in; out and rest then hold whatever came before
// it. Arguments it does not know are no error: they go to rest in their order for the caller to
// judge.
bool parseRunOptions(int argc, char** argv, RunOptions& out, std::vector<std::string>& rest,
                     std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    bool inlineValue = false;
    // Splits at the first '=', so "--docs=a=b" gives the option "--docs" and the value "a=b".
    // Arguments without the leading dashes stay whole even if they contain '='.
    if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
      inlineValue = true;
    }
    // Fetches the current option's value, either from behind the '=' or from the next argument,
    // which it consumes by advancing i. The inline form is taken as it is, so a value that starts
    // with "--" can be given that way. A single dash passes in both forms: "--seed -5" gets past
    // here and is refused by the range check.
    auto need = [&](std::string& v) {
      if (inlineValue) {
        v = value;
        return true;
      }
      // "--docs --script x" is a forgotten value, not a folder named "--script".
      if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) {
        error = arg + " needs a value: " + usageOf(arg);
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    long n = 0;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--trace") {
      out.trace = true;
    } else if (arg == "--stats") {
      out.stats = true;
    } else if (arg == "--docs") {
      if (!need(out.docsDir)) return false;
    } else if (arg == "--resources") {
      if (!need(out.resourceDir)) return false;
    } else if (arg == "--script") {
      if (!need(out.scriptFile)) return false;
    } else if (arg == "--platform") {
      if (!need(out.platformName)) return false;
    } else if (arg == "--window") {
      if (!need(v)) return false;
      size_t xpos = v.find('x');
      long w = 0, h = 0;
      // "800x600" splits into 800 and 600. "800x600x2" is refused, because the part after the
      // first 'x' is "600x2" and parseInt wants the whole string to be a number. The limits are
      // checked on the longs, before the casts to int.
      if (xpos == std::string::npos || !parseInt(v.substr(0, xpos), w) ||
          !parseInt(v.substr(xpos + 1), h) || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        error = "--window wants WIDTHxHEIGHT, got " + v;
        return false;
      }
      out.windowW = static_cast<int>(w);
      out.windowH = static_cast<int>(h);
    } else if (arg == "--seed") {
      if (!need(v)) return false;
      if (!parseInt(v, n) || n < 0 || n > long(UINT32_MAX)) {
        error = "--seed wants a number that fits, " + usageOf(arg) + ", got " + v;
        return false;
      }
      out.seed = static_cast<uint32_t>(n);
    } else if (arg == "--frames") {
      if (!need(v)) return false;
      // 0 is allowed: run() then stops before its first frame.
      if (!parseInt(v, n) || n < 0) {
        error = "--frames wants a number that fits, " + usageOf(arg) + ", got " + v;
        return false;
      }
      out.maxFrames = n;
    } else if (arg == "--fps") {
      if (!need(v)) return false;
      if (!parseInt(v, n) || n < 1 || n > 1000) {
        error = "--fps wants frames a second from 1 to 1000, got " + v;
        return false;
      }
      out.fps = static_cast<int>(n);
    } else if (arg == "--renderer") {
      if (!need(v)) return false;
      if (v == "software") {
        out.softwareRenderer = true;
      } else if (v == "default") {
        out.softwareRenderer = false;
      } else {
        error = "--renderer knows software and default, got " + v;
        return false;
      }
    } else {
      // Passes on the original argument, not arg, which has lost its "=value" by now.
      rest.push_back(argv[i]);
    }
  }
  return true;
}

// Builds the tree on first use, so display code may ask for the stage before init. Such an early
// stage does not last: init calls resetRun, which drops it, and then builds a fresh one.
Group& stage() {
  Runtime& r = rt();
  if (!r.stage) {
    r.stage = std::make_shared<Group>();
    r.stage->name = "stage";
    r.sceneLayer = newGroup(r.stage.get());
    r.sceneLayer->name = "scenes";
  }
  return *r.stage;
}

const ScreenMetrics& metrics() { return rt().metrics; }
double nowMs() { return rt().now; }
// Moves in whole steps of kStepMs and trails nowMs by the backlog, plus any time that takeDueSteps
// has dropped.
double simulatedMs() { return rt().simNow; }
int stepsThisFrame() { return rt().frameSteps; }
double virtualFrameMs() { return 1000.0 / std::max(1, rt().opts.fps); }
uint64_t frameNumber() { return rt().frame; }
const std::string& platformName() { return rt().platform; }
bool isHeadless() { return rt().opts.headless; }

void print(const std::string& line) {
  if (rt().printSink) {
    auto sink = rt().printSink;  // the sink may replace itself while it runs
    sink(line);
    return;
  }
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  // Flushed line by line, so output sent to a pipe or a file is complete up to the last line even
  // if the program then aborts.
  std::fflush(stdout);
}

// Hands back the sink that was in place, so a caller can restore it afterwards.
PrintSink setPrintSink(PrintSink sink) {
  PrintSink previous = std::move(rt().printSink);
  rt().printSink = std::move(sink);
  return previous;
}

void tracePrint(const std::string& line) {
  if (rt().opts.trace) print(line);
}

// Shared by init and shutdown, and harmless on a Runtime that is already empty. It leaves the
// window, renderer, fonts, print sink and shutdown hooks alone; shutdown deals with those itself.
static void resetRun(Runtime& r) {
  // Owners go first, while the listener lists and timers their subscriptions point into still hold
  // their entries. A dropped owner is closed, so anything that registers with it during the
  // teardown ends at once.
  for (auto& [name, entry] : r.scenes)
    if (entry.owner) entry.owner->drop();
  if (r.runOwner) r.runOwner->drop();
  r.runOwner.reset();
  r.ownerScopes.clear();
  if (r.stage) r.stage->removeSelf();
  r.stage.reset();
  r.sceneLayer.reset();
  r.timers.clear();
  r.tweens.clear();
  r.playingSprites.clear();
  r.enterFrame.clear();
  r.lateFrame.clear();
  r.keys.clear();
  r.globalTouch.clear();
  r.system.clear();
  for (auto& h : r.hooks) h = nullptr;
  r.focus.clear();
  r.touches.clear();
  r.fingers.clear();
  r.scenes.clear();
  r.currentScene.clear();
  r.sceneTransition = {};
  r.now = 0;
  r.frame = 0;
  r.simNow = 0;
  r.simBacklog = 0;
  r.frameSteps = 0;
  r.exitRequested = false;
  r.exitStatus = 0;
  r.suspended = false;
  r.script.reset();
  r.drawing = true;
}

bool init(const RunOptions& opts) {
  Runtime& r = rt();
  if (r.running) shutdown();
  // Needed even when nothing was running: listeners, timers or a stage made before init, or left
  // by an init that failed, would otherwise leak into this run.
  resetRun(r);
  r.opts = opts;
  r.report = {};
  r.platform = opts.platformName.empty() ? "Linux" : opts.platformName;
  r.rng.seed(opts.seed);
  r.background = {0, 0, 0, 1};
  std::error_code ec;
  if (!opts.resourceDir.empty()) {
    // Stored as an absolute path, so a later change of working directory does not move the folder.
    setFolderPath(Folder::Resource, std::filesystem::absolute(opts.resourceDir, ec).string());
  }
  if (!opts.docsDir.empty()) {
    std::filesystem::create_directories(opts.docsDir, ec);
    setFolderPath(Folder::Documents, std::filesystem::absolute(opts.docsDir, ec).string());
  }
  r.fonts.closeAll();  // the resource folder may have changed, and with it the system font

  // Hints outlive a shutdown; a later init with other options must not inherit them.
  if (opts.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (opts.softwareRenderer) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  } else {
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }
  // Keeps SDL from installing its own SIGINT and SIGTERM handlers. It has to be set before
  // SDL_Init, which is where SDL reads it.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  catchStopSignals();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "grumbcar: cannot start SDL: %s\n", SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= opts.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  r.window = SDL_CreateWindow("Grumbcar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              opts.windowW, opts.windowH, flags);
  if (!r.window) {
    std::fprintf(stderr, "grumbcar: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return false;
  }
  if (!createRenderer()) {
    std::fprintf(stderr, "grumbcar: cannot create a renderer: %s\n", SDL_GetError());
    SDL_DestroyWindow(r.window);
    r.window = nullptr;
    SDL_Quit();
    return false;
  }
  if (opts.headless) keepLoadedLibraries();

  // SDL_ttf counts its inits; starting it just once keeps it matched with the single TTF_Quit in
  // shutdown.
  if (!TTF_WasInit()) TTF_Init();
  stage();
  // Set before the script loads, because shutdown stops the SDL subsystems just when running is
  // true, and a script that fails to load leaves through shutdown. The failures above come too
  // early for that and call SDL_Quit themselves.
  r.running = true;
  if (opts.headless && !opts.scriptFile.empty()) {
    std::string error;
    if (!loadScript(opts.scriptFile, error)) {
      std::fprintf(stderr, "grumbcar: %s\n", error.c_str());
      shutdown();
      return false;
    }
  }
  return true;
}

// How many fixed steps the time passed makes due; what is beyond the most a frame may take is
// dropped, so a stalled frame slows the game instead of making every later frame catch up.
static int takeDueSteps(Runtime& r, double dtMs) {
  // A negative, NaN or infinite frame length adds nothing, so it cannot spoil the backlog for
  // later frames.
  if (dtMs > 0 && std::isfinite(dtMs)) r.simBacklog += dtMs;
  // The tolerance keeps a frame of exactly one step (headless at 60) at exactly one step.
  int steps = static_cast<int>(std::floor(r.simBacklog / kStepMs + 1e-6));
  // With 60 steps a second, 40 ms on an empty backlog is 2.4 steps: 2 are taken and about 6.67 ms
  // wait for the next frame. The max catches the tiny negative rest that the tolerance can leave.
  r.simBacklog = std::max(0.0, r.simBacklog - steps * kStepMs);
  if (steps > kMostStepsPerFrame) {
    steps = kMostStepsPerFrame;
    r.simBacklog = 0;
  }
  return steps;
}

// Timers, tweens and scene transitions run once a frame; enter-frame listeners, physics and
// late-frame listeners run once per due step, which may be none. At 120 frames a second every
// other frame has no step. Drawing comes after the steps, so it shows the newest positions.
void stepFrame(double dtMs) {
  Runtime& r = rt();
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  Clock::time_point start = Clock::now();
  Clock::duration physics{}, drawing{};
  stage();
  ++r.frame;
  r.now += dtMs;
  pollPlatformEvents();
  if (r.script) runScriptStep();
  runTimers();
  runTweens();
  runSceneTransition();
  r.frameSteps = takeDueSteps(r, dtMs);
  for (int step = 0; step < r.frameSteps; ++step) {
    r.simNow += kStepMs;
    r.enterFrame.call(r.simNow);
    // Calls a copy, so a hook that replaces or removes itself through setFrameHook does not
    // destroy the function being run.
    if (auto fn = r.hooks[static_cast<int>(FrameHook::Physics)]) {
      Clock::time_point t0 = Clock::now();
      fn(kStepMs);
      physics += Clock::now() - t0;
    }
    r.lateFrame.call(r.simNow);
  }
  tickSprites(r.now);
  if (auto fn = r.hooks[static_cast<int>(FrameHook::Audio)]) fn(dtMs);
  Clock::time_point t0 = Clock::now();
  if (r.drawing) drawFrame();
  drawing = Clock::now() - t0;
  t0 = Clock::now();
  if (r.script) onFrameDrawn();
  Clock::duration script = Clock::now() - t0;  // screenshots and dumps are not the game's time
  t0 = Clock::now();
  if (r.drawing) afterDrawFrame();
  drawing += Clock::now() - t0;
  if (r.opts.stats) {
    Clock::duration all = Clock::now() - start - script;
    // Logic is what remains after physics and drawing, so it also covers platform events, timers,
    // listeners, sprites and the audio hook.
    addToFrameReport(r.report, ms(all - physics - drawing), ms(physics), ms(drawing),
                     drawCallCount(), r.now);
  }
}

void setDrawingEnabled(bool on) { rt().drawing = on; }

int run(const std::function<void()>& startup) {
  Runtime& r = rt();
  const double frameMs = virtualFrameMs();
  // Both run after run() has returned on the web, so they hold copies, not references.
  platform::runFrames(
      [startup] {
        if (startup) startup();
        sendSystemEvent(SystemEvent::Start);
      },
      [frameMs](double wallMs) {
        Runtime& r = rt();
        if (r.exitRequested) return false;
        // Tested before the step, so a limit of 3 lets frames 1 to 3 run and stops the next call.
        // A negative limit means no limit.
        if (r.opts.maxFrames >= 0 && r.frame >= static_cast<uint64_t>(r.opts.maxFrames))
          return false;
        // Headless frames have a fixed length, so the simulated time does not depend on the
        // machine's speed. Otherwise the frame takes the gap between the wall clock and r.now,
        // which keeps the two together without adding up rounding errors; a clock that is behind
        // gives a frame of 0 ms.
        stepFrame(r.opts.headless ? frameMs : std::max(wallMs - r.now, 0.0));
        return !(r.script && scriptFinished());
      });
  return r.exitStatus;
}

// Just leaves a note: the frame in progress runs to its end, and the loop stops at its next call.
// A later request replaces the status of an earlier one.
void requestExit(int status) {
  rt().exitRequested = true;
  rt().exitStatus = status;
}

// The order matters: services clean up while the run still exists, then fonts close before
// TTF_Quit, and the renderer goes before the window it draws to.
void shutdown() {
  Runtime& r = rt();
  for (auto it = r.shutdownHooks.rbegin(); it != r.shutdownHooks.rend(); ++it) (*it)();
  r.shutdownHooks.clear();
  resetRun(r);
  r.fonts.closeAll();
  r.renderer.reset();
  if (r.window) SDL_DestroyWindow(r.window);
  r.window = nullptr;
  if (TTF_WasInit()) TTF_Quit();
  // Stops the subsystems that init started and leaves others up, since the audio state is kept for
  // the process.
  if (r.running) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  r.running = false;
  r.printSink = nullptr;
  // Collects child processes that have ended, so they do not stay as zombies. WNOHANG makes it
  // return at once when the remaining children are still running.
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

void setStatusBarHidden(bool) {}

// Does nothing while SDL's video is down, and the wish is not remembered for a later init.
void setIdleTimer(bool enabled) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (enabled) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

bool openURL(const std::string& url) {
  auto starts = [&](const char* p) { return SDL_strncasecmp(url.c_str(), p, SDL_strlen(p)) == 0; };
  if (!starts("http://") && !starts("https://")) {
    print("openURL refused: " + url);
    return false;
  }
  // Reports success without opening anything, so a scripted run takes the same path as a real one
  // and the trace shows the address.
  if (isHeadless()) {
    tracePrint("url: " + url);
    return true;
  }
  if (!platform::openAddress(url)) {
    print("openURL failed: " + url);
    return false;
  }
  return true;
}

void setFullscreen(bool on) {
  Runtime& r = rt();
  if (!r.window || on == isFullscreen()) return;
  // The desktop kind of full screen keeps the display's current mode and fits the window to it; 0
  // goes back to a window.
  SDL_SetWindowFullscreen(r.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool isFullscreen() {
  Runtime& r = rt();
  // SDL's desktop full-screen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test finds both
  // kinds.
  return r.window && (SDL_GetWindowFlags(r.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void setWindowSize(int w, int h) {
  Runtime& r = rt();
  if (r.window && w > 0 && h > 0) SDL_SetWindowSize(r.window, w, h);
}

bool windowSize(int& w, int& h) {
  Runtime& r = rt();
  if (!r.window) return false;
  SDL_GetWindowSize(r.window, &w, &h);
  return true;
}

bool setWindowIcon(const std::string& fullPath) {
  Runtime& r = rt();
  if (!r.window) return false;
  std::shared_ptr<PixelImage> px = loadPixels(fullPath);
  if (!px || px->w <= 0 || px->h <= 0) return false;
  // The surface borrows px's pixels instead of copying them, so px must outlive it. A row is 4
  // bytes a pixel: 64 pixels wide makes a pitch of 256.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(px->rgba.data(), px->w, px->h, 32,
                                                         px->w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return false;
  SDL_SetWindowIcon(r.window, icon);
  // Frees the surface alone; the pixels still belong to px, and SDL has made its own copy for the
  // window.
  SDL_FreeSurface(icon);
  return true;
}

void setBackgroundColor(Color c) { rt().background = c; }

// From 0 up to but not including 1. It draws from the same generator as randomInt, so an extra
// call to either changes all the numbers that follow for a given seed.
double random01() { return std::uniform_real_distribution<double>(0.0, 1.0)(rt().rng); }

int randomInt(int lo, int hi) {
  // The distribution requires lo <= hi, so swapped bounds are put right: randomInt(6, 1) gives 1
  // to 6, both ends included.
  if (hi < lo) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(rt().rng);
}

}  // namespace eng
