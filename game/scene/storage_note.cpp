// The note sits on the stage itself, outside every scene, and stays in front of whatever screen
// comes while it shows.
#include "game/scene/storage_note.h"

#include <memory>

#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/subscription.h"
#include "engine/runtime/transition.h"
#include "game/globals.h"

namespace {

// Polls a count once per frame and puts a short message on the stage when it has grown.
// `watchStorage` gives one shared `Note` to a frame listener; `tick` compares the count with the
// last one seen, calls `show` on a rise, and later starts the fade that removes the group.
constexpr double kShownMs = 6000;
constexpr double kFadeMs = 500;

struct Note {
  std::function<unsigned()> notKept;
  unsigned seen = 0;
  eng::GroupPtr view;
  double shownAt = 0;
  bool fading = false;
};

void show(Note& note, double now) {
  // An older note is replaced rather than stacked, and its six seconds start afresh.
  if (note.view && !note.view->removed()) note.view->removeSelf();
  note.view = eng::newGroup(&eng::stage());
  note.view->name = "storage_note";
  note.view->x = centerX;
  note.view->y = Ceiling + 36;
  auto panel = eng::newRect(0, 0, 380, 52, note.view.get());
  panel->cornerRadius = 16;
  panel->setFillColor(0.09f, 0.07f, 0.2f, 0.94f);
  panel->setStrokeColor(1.0f, 0.58f, 0.12f);
  panel->strokeWidth = 3;
  auto first = eng::newText("This browser is not keeping the cars right now.", 0, -9,
                            "fonts/rounded_bold.ttf", 14, note.view.get());
  first->setFillColor(1.0f, 0.96f, 0.85f);
  auto second = eng::newText("They stay while the page is open; the next save tries again.", 0, 11,
                             "fonts/rounded_bold.ttf", 11, note.view.get());
  second->setFillColor(1.0f, 0.8f, 0.45f);
  note.shownAt = now;
  note.fading = false;
}

void tick(Note& note, double now) {
  const unsigned count = note.notKept();
  // A jump from 2 to 5 between two frames brings up one note, not three.
  if (count > note.seen) show(note, now);
  note.seen = count;
  if (!note.view || note.view->removed()) return;
  note.view->toFront();
  if (note.fading || now - note.shownAt < kShownMs) return;
  eng::TweenParams fade;
  fade.time = kFadeMs;
  fade.alpha = 0.0;
  fade.onComplete = [](eng::DisplayObject& o) { o.removeSelf(); };
  eng::transition::to(note.view, fade);
  // Without this flag every later frame would start another fade.
  note.fading = true;
}

}  // namespace

void watchStorage(std::function<unsigned()> notKept) {
  auto note = std::make_shared<Note>();
  note->notKept = std::move(notKept);
  // The listener's copy of the pointer keeps the `Note` alive after this function returns.
  eng::ownedByRun([&] { eng::addEnterFrame([note](double now) { tick(*note, now); }); });
}
