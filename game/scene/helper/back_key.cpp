// The back key taps the button rather than calling the screen, so it does exactly what a finger
// would: its sound, its pressed look, and nothing while a cover or a scene change is in the way.
#include "game/scene/helper/back_key.h"

#include <array>
#include <string_view>

#include "engine/input/touch.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "game/globals.h"

namespace {

// A touch id no finger gets (they count from 1) and the mouse (0) does not use.
constexpr int kKeyTouch = 1000;

constexpr std::array<std::string_view, 12> kBackNames = {
    "calc_close", "parents_close", "parents_restart_no", "pause_resume",
    "win_home",   "fail_replay",   "pauseButton",        "course_home",
    "draw_home",  "draw_home1",    "level_home",         "gallery_home",
};

eng::Point centreOf(const ButtonGroup& b) {
  const eng::Box box = b.default_ ? b.default_->contentBounds() : b.contentBounds();
  return {(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
}

void collect(eng::Group& g, std::vector<ButtonPtr>& out) {
  for (const eng::ObjectPtr& child : g.children()) {
    if (auto b = std::dynamic_pointer_cast<ButtonGroup>(child)) {
      if (isBackButton(*b)) out.push_back(b);
    }
    if (auto sub = std::dynamic_pointer_cast<eng::Group>(child)) collect(*sub, out);
  }
}

}  // namespace

bool isBackButton(const ButtonGroup& b) {
  for (std::string_view n : kBackNames) {
    if (b.name == n || (b.name.empty() && b.default_ && b.default_->name == n)) return true;
  }
  return false;
}

bool isShown(const eng::DisplayObject& o) {
  if (o.removed()) return false;
  const eng::DisplayObject* at = &o;
  for (; at->parent(); at = at->parent()) {
    if (!at->isVisible || at->alpha <= 0) return false;
  }
  return at == &eng::stage();
}

bool isReachable(const ButtonGroup& b) {
  if (!isShown(b)) return false;
  // A banner waiting above the screen (the fail overlay's) is shown but not on the screen.
  const eng::Point c = centreOf(b);
  const eng::ScreenMetrics& m = eng::metrics();
  if (c.x < m.L || c.x > m.R || c.y < m.Ceiling || c.y > m.Bottom) return false;
  const std::vector<eng::DisplayObject*> hits = eng::hitTest(eng::stage(), c);
  if (hits.empty()) return false;
  for (const eng::DisplayObject* o = hits.front(); o; o = o->parent()) {
    if (o == &b) return true;
  }
  return false;
}

ButtonPtr frontBackButton(eng::Group& root) {
  std::vector<ButtonPtr> found;
  collect(root, found);
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    if (isReachable(**it)) return *it;
  }
  return nullptr;
}

void tapButton(const ButtonGroup& b) {
  const eng::Point p = centreOf(b);
  eng::injectTouch(eng::Phase::Began, kKeyTouch, p.x, p.y);
  // Lifted a frame later, as a finger's tap and the harness's are, so the press is drawn.
  eng::performWithDelay(
      1, [p](const eng::TimerEvent&) { eng::injectTouch(eng::Phase::Ended, kKeyTouch, p.x, p.y); });
}

void installBackKey() {
  eng::addKeyListener([](const eng::KeyEvent& k) {
    if (k.keyName != "back") return false;
    if (platformName == "Android") return true;
    if (k.down) {
      if (ButtonPtr b = frontBackButton(eng::stage())) tapButton(*b);
    }
    return true;
  });
}
