// Pieces of the shell that need the engine running: timer records, the loading cover, the storage
// note, cleanGroup.
#include <gtest/gtest.h>

#include "engine/input/touch.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "game/libs/counter.h"
#include "game/libs/display_ext.h"
#include "game/scene/loading.h"
#include "game/scene/storage_note.h"

namespace {

// Starts one headless engine for the whole suite and drives it by hand, frame by frame, so that
// timers, touches and fades can be checked without a window. The tests share that engine and its
// stage, so what a test leaves there is still present for the next one; most remove their own
// objects at the end.
class ShellRuntime : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    ASSERT_TRUE(eng::init(o));
  }
  static void TearDownTestSuite() { eng::shutdown(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::stepFrame();
  }
};

TEST_F(ShellRuntime, ClearStopsRepeatingTimersForGood) {
  TimerRecord rec = createTimerRecord();
  int fired = 0, once = 0;
  rec.performWithDelay(
      20, [&](const eng::TimerEvent&) { ++fired; }, 0);
  rec.performWithDelay(1, [&](const eng::TimerEvent&) { ++once; });
  // Six frames are about 100 ms at 60 frames a second, enough for the 20 ms timer to fire three
  // times even when firings wait for a frame.
  frames(6);
  EXPECT_GE(fired, 3);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(rec.count, 2);
  rec.clear();
  EXPECT_TRUE(rec.timers.empty());
  int before = fired;
  frames(10);
  EXPECT_EQ(fired, before);
  // `clear` empties the map but not the count, so the next timer gets the key "3" and never takes
  // over an earlier one.
  rec.performWithDelay(5, [](const eng::TimerEvent&) {});
  EXPECT_EQ(rec.count, 3);
  EXPECT_EQ(rec.timers.count("3"), 1u);
}

TEST_F(ShellRuntime, TodoWithoutAFunctionReportsEachLiveTimer) {
  TimerRecord rec;
  rec.performWithDelay(10000, [](const eng::TimerEvent&) {});
  std::string out;
  auto previous = eng::setPrintSink([&out](const std::string& line) { out += line + "\n"; });
  rec.todo(nullptr);
  eng::setPrintSink(previous);
  EXPECT_NE(out.find("error: record:todo() func not a function"), std::string::npos);
  EXPECT_EQ(rec.timers.size(), 1u);
  rec.clear();
}

TEST_F(ShellRuntime, LoadingCoverShowsHidesAndSwallowsTouches) {
  LoadingOverlay overlay;
  overlay.setVisible(true);  // never built: nothing happens
  EXPECT_EQ(overlay.view, nullptr);
  auto button = eng::newRect(240, 160, 100, 100, &eng::stage());
  int pressed = 0, tapped = 0;
  button->addTouchListener([&](const eng::TouchEvent& e) {
    // Both listeners return false, so the button only counts and never takes the touch itself.
    pressed += e.phase == eng::Phase::Began;
    return false;
  });
  button->addTapListener([&](const eng::TouchEvent&) { return ++tapped, false; });
  auto tap = [] {
    eng::injectTouch(eng::Phase::Began, 0, 240, 160);
    eng::injectTouch(eng::Phase::Ended, 0, 240, 160);
  };
  eng::GroupPtr cover = overlay.createLoadingPage();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(overlay.createLoadingPage(), cover);
  tap();
  EXPECT_EQ(pressed + tapped, 0);
  overlay.setVisible(false);
  EXPECT_FALSE(cover->isVisible);
  // Hiding also sends the cover to the back of the stage, and showing it brings it to the front
  // again, over whatever was added meanwhile.
  EXPECT_EQ(eng::stage().at(0).get(), cover.get());
  tap();
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(tapped, 1);
  overlay.setVisible(true);
  EXPECT_TRUE(cover->isVisible);
  EXPECT_EQ(eng::stage().children().back().get(), cover.get());
  tap();
  // Still the one press and one tap from before: the cover swallowed this touch.
  EXPECT_EQ(pressed + tapped, 2);
  cover->removeSelf();
  button->removeSelf();
}

// The storage note on the stage, if it shows.
eng::ObjectPtr storageNote() {
  for (const eng::ObjectPtr& o : eng::stage().children()) {
    if (o->name == "storage_note" && !o->removed()) return o;
  }
  return nullptr;
}

TEST_F(ShellRuntime, StorageNoteComesUpEachTimeASaveIsNotKeptAndGoesAway) {
  // Shared rather than a plain local, because the frame listener goes on reading the count after
  // this test has returned.
  auto notKept = std::make_shared<unsigned>(0);
  watchStorage([notKept] { return *notKept; });
  frames(3);
  EXPECT_EQ(storageNote(), nullptr) << "every save kept: no note";

  *notKept = 1;
  frames(1);
  ASSERT_NE(storageNote(), nullptr);
  // A screen built while the note shows does not cover it.
  auto screen = eng::newRect(240, 160, 480, 320, &eng::stage());
  frames(1);
  EXPECT_EQ(eng::stage().children().back(), storageNote());
  // Five seconds lie inside the six the note is shown. Two more pass the end of the half-second
  // fade, at about 6.5 seconds.
  frames(60 * 5);
  ASSERT_NE(storageNote(), nullptr) << "the note stays long enough to be read";
  frames(60 * 2);
  EXPECT_EQ(storageNote(), nullptr) << "the note fades away";

  frames(60);
  // The count still stands at 1. Only a rise brings the note up, not a count above zero.
  EXPECT_EQ(storageNote(), nullptr) << "no new failure, no new note";
  *notKept = 2;
  frames(1);
  EXPECT_NE(storageNote(), nullptr) << "the next failure brings it back";
  screen->removeSelf();
  frames(60 * 7);
  EXPECT_EQ(storageNote(), nullptr);
}

TEST_F(ShellRuntime, CleanGroupRemovesEveryDescendantAndListener) {
  eng::GroupPtr root = eng::newGroup(&eng::stage());
  eng::GroupPtr inner = eng::newGroup(root.get());
  auto leaf = eng::newRect(0, 0, 10, 10, inner.get());
  leaf->addTouchListener([](const eng::TouchEvent&) { return true; });
  inner->addTapListener([](const eng::TouchEvent&) { return true; });
  cleanGroup(root.get());
  EXPECT_TRUE(root->removed());
  EXPECT_TRUE(inner->removed());
  EXPECT_TRUE(leaf->removed());
  EXPECT_FALSE(leaf->hasTouchListeners());
  EXPECT_FALSE(inner->hasTapListeners());
  EXPECT_EQ(inner->numChildren(), 0u);
  // A null group must be accepted without a crash.
  cleanGroup(nullptr);
}

}  // namespace
