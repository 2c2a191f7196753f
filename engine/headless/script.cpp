// Runs the headless script frame by frame, in virtual time.
#include "engine/headless/script.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/headless/headless.h"
#include "engine/input/touch.h"
#include "engine/render/render.h"
#include "engine/runtime/internal.h"

namespace eng {

// The step limit below is checked only after a whole line has been expanded, so this bounds what
// one drag can add: at 60 frames a second, 60000 ms is 3600 frames, or about 7200 steps.
static constexpr double kLongestDragMs = 60000;
// Far beyond an hour of scripted play; a script that expands past it is refused, not held.
static constexpr size_t kMostSteps = 1000000;

// The whole word must be used up, so "12px" fails, and so do "nan", "inf" and a value too big for
// a double. `out` may be written even on false.
static bool number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Steps are appended as lines parse, so after a bad line `out` can still hold the earlier ones;
// both callers here throw the driver away on false.
bool parseScript(const std::string& text, std::vector<ScriptStep>& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  std::map<int, Point> last;  // where each touch id was last, for cancel
  while (std::getline(in, raw)) {
    ++lineNo;
    // A # cuts the line wherever it stands, even inside a file name.
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    std::string trimmed = raw;
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' '))
      trimmed.pop_back();
    auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(lineNo) + ": \"" + trimmed + "\": " + why;
      return false;
    };
    const std::string& verb = w[0];
    std::vector<double> n;
    // Must succeed before `n` is read: it demands exactly `count` words after the verb, and the ||
    // chains below rely on it running first.
    auto numbers = [&](size_t count) {
      if (w.size() != count + 1) return false;
      n.clear();
      for (size_t i = 1; i <= count; ++i) {
        double v;
        if (!number(w[i], v)) return false;
        n.push_back(v);
      }
      return true;
    };
    // Whole numbers from 0 to 999999, so the later cast to int is exact.
    auto isId = [](double v) { return v >= 0 && v == std::floor(v) && v < 1e6; };
    ScriptStep s;
    s.line = lineNo;
    auto touch = [&](Phase ph, int id, double x, double y) {
      ScriptStep t = s;
      t.op = ScriptStep::Touch;
      t.phase = ph;
      t.id = id;
      t.x = x;
      t.y = y;
      last[id] = {x, y};
      out.push_back(t);
    };
    auto wait = [&](ScriptStep::Op op, double amount) {
      ScriptStep t = s;
      t.op = op;
      t.amount = amount;
      out.push_back(t);
    };
    if (verb == "wait") {
      if (!numbers(1) || n[0] < 0) return fail("wait wants MS");
      wait(ScriptStep::WaitMs, n[0]);
    } else if (verb == "down" || verb == "move" || verb == "up") {
      if (!numbers(3) || !isId(n[0])) return fail(verb + " wants ID X Y");
      touch(verb == "down"   ? Phase::Began
            : verb == "move" ? Phase::Moved
                             : Phase::Ended,
            static_cast<int>(n[0]), n[1], n[2]);
    } else if (verb == "cancel") {
      if (!numbers(1) || !isId(n[0])) return fail("cancel wants ID");
      // An id the script has not touched yet gets a default Point here.
      Point p = last[static_cast<int>(n[0])];
      touch(Phase::Cancelled, static_cast<int>(n[0]), p.x, p.y);
    } else if (verb == "tap") {
      if (!numbers(2)) return fail("tap wants X Y");
      touch(Phase::Began, 0, n[0], n[1]);
      // The release waits for the next frame, so press and release do not fall in the same one.
      wait(ScriptStep::WaitFrames, 1);
      touch(Phase::Ended, 0, n[0], n[1]);
    } else if (verb == "drag") {
      // A drag is two steps a frame, so its length is bounded like the script's.
      if (!numbers(6) || !isId(n[0]) || n[5] < 0 || n[5] > kLongestDragMs)
        return fail("drag wants ID X1 Y1 X2 Y2 MS (MS at most 60000)");
      int id = static_cast<int>(n[0]);
      touch(Phase::Began, id, n[1], n[2]);
      // The 1e-9 keeps rounding from adding a frame: at 1/60 s a frame, 100 ms is 6 frames even if
      // the division gives a hair more. A drag of 0 ms still takes one.
      int frames = std::max(1, static_cast<int>(std::ceil(n[5] / virtualFrameMs() - 1e-9)));
      // With 6 frames the moves land at 1/6, 2/6 and so on to the end point; the finger lifts one
      // frame later, 7 frames after it went down.
      for (int i = 1; i <= frames; ++i) {
        double k = double(i) / frames;
        wait(ScriptStep::WaitFrames, 1);
        touch(Phase::Moved, id, n[1] + (n[3] - n[1]) * k, n[2] + (n[4] - n[2]) * k);
      }
      wait(ScriptStep::WaitFrames, 1);
      touch(Phase::Ended, id, n[3], n[4]);
    } else if (verb == "hold") {
      if (!numbers(4) || !isId(n[0]) || n[3] < 0) return fail("hold wants ID X Y MS");
      int id = static_cast<int>(n[0]);
      touch(Phase::Began, id, n[1], n[2]);
      wait(ScriptStep::WaitMs, n[3]);
      touch(Phase::Ended, id, n[1], n[2]);
    } else if (verb == "key") {
      if (w.size() != 2 && !(w.size() == 3 && (w[2] == "down" || w[2] == "up")))
        return fail("key wants NAME [down|up]");
      s.op = ScriptStep::Key;
      s.arg = w[1];
      // With no third word both flags keep their default of true, so the key goes down and up in
      // the same frame.
      if (w.size() == 3) {
        s.keyDown = w[2] == "down";
        s.keyUp = w[2] == "up";
      }
      out.push_back(s);
    } else if (verb == "suspend" || verb == "resume" || verb == "exit" || verb == "quit") {
      if (w.size() != 1) return fail(verb + " takes nothing");
      s.op = verb == "suspend"  ? ScriptStep::Suspend
             : verb == "resume" ? ScriptStep::Resume
             : verb == "exit"   ? ScriptStep::Exit
                                : ScriptStep::Quit;
      out.push_back(s);
    } else if (verb == "shot" || verb == "dump") {
      if (w.size() != 2) return fail(verb + " wants FILE");
      s.op = verb == "shot" ? ScriptStep::Shot : ScriptStep::Dump;
      s.arg = w[1];
      out.push_back(s);
    } else {
      return fail("unknown command " + verb);
    }
    if (out.size() > kMostSteps) {
      out.clear();
      return fail("the script is longer than " + std::to_string(kMostSteps) + " steps");
    }
  }
  return true;
}

// Where the run is in its script, kept from frame to frame. While `waiting`, `byFrames` tells
// which of `untilFrame` and `untilMs` is the one that counts.
struct ScriptDriver {
  std::vector<ScriptStep> steps;
  size_t next = 0;
  bool waiting = false;
  double untilMs = 0;
  uint64_t untilFrame = 0;
  bool byFrames = false;
  // Until a step other than a wait has run, waits add up from where the script began; the first
  // frame already lies 1/60 s after that.
  bool started = false;
  std::vector<ScriptStep> afterDraw;  // shots and dumps of this frame
};

void destroyScriptDriver(ScriptDriver* d) { delete d; }

// The script in place is replaced only once the new one has parsed. `untilMs` starts at the
// current time as the base for leading waits.
bool loadScript(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read script " + file;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto d = std::make_unique<ScriptDriver>();
  if (!parseScript(ss.str(), d->steps, error)) return false;
  d->untilMs = rt().now;
  rt().script.reset(d.release());
  return true;
}

// Takes the place of any script already loaded and leaves none behind; a parse error returns
// before either happens.
bool runScriptLines(const std::string& text, std::string& error, double limitMs) {
  Runtime& r = rt();
  auto d = std::make_unique<ScriptDriver>();
  if (!parseScript(text, d->steps, error)) return false;
  d->untilMs = r.now;
  r.script.reset(d.release());
  const double until = r.now + limitMs;
  while (!scriptFinished() && !r.exitRequested && r.now < until) stepFrame(virtualFrameMs());
  // Has to be worked out before the reset, since scriptFinished() reads through the script
  // pointer.
  const bool done = scriptFinished() || r.exitRequested;
  r.script.reset();
  if (!done) error = "script still running after " + std::to_string(limitMs) + " ms";
  return done;
}

bool sceneChanging() { return sceneTransitionActive(); }

// When only a last wait, shot or dump is pending, no step is left at `next`, so the last step's
// line is given.
int unfinishedScriptLine() {
  const Runtime& r = rt();
  if (!r.script || scriptFinished()) return 0;
  const ScriptDriver& d = *r.script;
  if (d.next < d.steps.size()) return d.steps[d.next].line;
  return d.steps.empty() ? 0 : d.steps.back().line;
}

// Runs as many steps as it can in one frame, stopping at a wait not yet over, a shot or dump, an
// exit or the end. A script must be loaded.
void runScriptStep() {
  Runtime& r = rt();
  ScriptDriver& d = *r.script;
  while (true) {
    if (d.waiting) {
      // The small margin lets a wait end on its own frame when summed frame times fall just short
      // of it.
      if (d.byFrames ? r.frame < d.untilFrame : r.now + 1e-6 < d.untilMs) return;
      d.waiting = false;
    }
    if (d.next >= d.steps.size() || r.exitRequested) return;
    const ScriptStep s = d.steps[d.next++];
    if (s.op != ScriptStep::WaitMs) d.started = true;
    switch (s.op) {
      case ScriptStep::Touch:
        injectTouch(s.phase, s.id, s.x, s.y);
        break;
      case ScriptStep::Key:
        if (s.keyDown) deliverKey({s.arg, true});
        if (s.keyUp) deliverKey({s.arg, false});
        break;
      case ScriptStep::Suspend:
        sendSystemEvent(SystemEvent::Suspend);
        break;
      case ScriptStep::Resume:
        sendSystemEvent(SystemEvent::Resume);
        break;
      case ScriptStep::Exit:
        sendSystemEvent(SystemEvent::Exit);
        requestExit(0);
        return;
      case ScriptStep::Quit:
        requestExit(0);
        return;
      case ScriptStep::Shot:
      case ScriptStep::Dump:
        // Taken once this frame is drawn; the script goes on with the next frame.
        d.afterDraw.push_back(s);
        return;
      case ScriptStep::WaitMs:
        d.waiting = true;
        d.byFrames = false;
        // Leading waits add to the previous due time, not to the frame that noticed it: from 0,
        // waits of 10 and 20 ms end at 30, so the frame at 33.3 goes on. Counted from the frame at
        // 16.7 they would end at 36.7, a frame later.
        d.untilMs = (d.started ? r.now : d.untilMs) + s.amount;
        break;
      case ScriptStep::WaitFrames:
        d.waiting = true;
        d.byFrames = true;
        d.untilFrame = r.frame + static_cast<uint64_t>(s.amount);
        break;
    }
  }
}

void onFrameDrawn() {
  ScriptDriver& d = *rt().script;
  for (const ScriptStep& s : d.afterDraw) {
    if (s.op == ScriptStep::Shot) {
      saveScreenshot(s.arg);
    } else {
      std::ofstream out(s.arg);
      if (out) out << dumpTree().dump(1) << '\n';
      // Tested after the write, so it reports a file that did not open as well; the script carries
      // on either way.
      if (!out) print("Dump not written: " + s.arg);
    }
  }
  d.afterDraw.clear();
}

// A trailing wait must run out and pending shots must be taken before the script counts as
// finished. Needs a loaded script.
bool scriptFinished() {
  ScriptDriver& d = *rt().script;
  return d.next >= d.steps.size() && !d.waiting && d.afterDraw.empty();
}

}  // namespace eng
