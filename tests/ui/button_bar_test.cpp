// The button bar: selection at build, delayed selection on touch, touches always passed on.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/display/display_object.h"
#include "engine/runtime/runtime.h"
#include "game/scene/helper/table_list.h"
#include "game/scene/helper/ui.h"
#include "tests/ui/ui_fixture.h"

using eng::Phase;

namespace {

// Builds a three-row bar above a listening panel, then feeds it touches and small time steps to
// check when a row becomes selected and what still reaches the panel. Row callbacks append to
// presses and the panel appends to beneath, so a test reads both logs after moving time on.
// Building already selects a row and logs one press, which is why the counts after build() start
// at one. Selection by finger runs on a timer, so a touch shows no new press until frames have
// been stepped.
struct Press {
  int row;
  bool fromTouch;
  double x;
};

class Bar : public UiTest {
 protected:
  // Three 20 x 40 rows at x = 100, 130, 160 (y 200), the second selected; a panel beneath.
  void build(int selected = 2) {
    // The panel goes on the stage before the bar and so lies under it. It spans y 160 to 240,
    // which covers the rows' 180 to 220, and returning false leaves the touch unclaimed.
    panel = eng::newRect(240, 200, 480, 80, &eng::stage());
    panel->addTouchListener([this](const eng::TouchEvent& e) {
      beneath.push_back(e.phase);
      return false;
    });
    std::vector<ButtonBarRow> rows;
    for (int i = 1; i <= 3; ++i) {
      ButtonBarRow r;
      r.defaultImage = "bar" + std::to_string(i);
      r.overImage = "bar_on";
      r.x = 70 + 30 * i;
      r.y = 200;
      r.offsetX = 3;
      r.offsetY = -2;
      r.selected = i == selected;
      r.onPress = [this](const ButtonBarEvent& e) {
        // The press made while building carries no touch, so x is logged as 0 and fromTouch tells
        // it from a finger's press.
        presses.push_back({e.target->id, e.touch.has_value(), e.touch ? e.touch->x : 0});
      };
      rows.push_back(r);
    }
    bar = newButtonBar(rows, "tableView");
    eng::stage().insert(bar);
  }
  // Gives the ids in rising order, so a test can compare the whole list and catch a second row
  // left lit as well as a wrong one.
  std::vector<int> highlighted() const {
    std::vector<int> out;
    for (int i = 1; i <= 3; ++i)
      if (bar->row(i)->highlightPart->isVisible) out.push_back(i);
    return out;
  }
  static void frames(double ms, double step = 2) {
    // The small tolerance keeps rounding in t from adding a step: frames(8) makes four steps of 2
    // ms, not five.
    for (double t = 0; t < ms - 1e-9; t += step) eng::stepFrame(step);
  }
  eng::ObjectPtr panel;
  ButtonBarPtr bar;
  std::vector<Press> presses;
  std::vector<Phase> beneath;
};

TEST_F(Bar, BuildingSelectsTheMarkedRowOnce) {
  build();
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].row, 2);
  EXPECT_FALSE(presses[0].fromTouch);
  EXPECT_EQ(bar->defaultSelectedId, 2);
  EXPECT_EQ(bar->currentSelectedId, 2);
  EXPECT_EQ(highlighted(), (std::vector<int>{2}));
  ButtonBarRowGroup* r = bar->row(2);
  // The highlight is placed relative to the resting picture by the offsets 3 and -2 given in
  // build().
  EXPECT_DOUBLE_EQ(r->overImage->x, r->defImage->x + 3);
  EXPECT_DOUBLE_EQ(r->overImage->y, r->defImage->y - 2);
  EXPECT_EQ(r->name, "bar2");
  EXPECT_TRUE(r->canTouch);
  EXPECT_DOUBLE_EQ(r->delay, 10);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(bar->row(i)->defImage->isVisible);
}

TEST_F(Bar, RestingFingerSelectsTenMillisecondsAfterTouchDown) {
  build();
  frames(4);
  // The finger lands 1 to the right of the row's centre, so the x checked below can only come from
  // the touch and not from the row's own position.
  touch(Phase::Began, 101, 200);
  EXPECT_EQ(bar->focusChild.lock().get(), bar->row(1));
  // Stops at 8 ms of the 10 ms delay, where the old row must still be current; the next 2 ms bring
  // the selection.
  frames(8);
  EXPECT_EQ(presses.size(), 1u);
  EXPECT_EQ(bar->currentSelectedId, 2);
  frames(2);
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[1].row, 1);
  EXPECT_TRUE(presses[1].fromTouch);
  EXPECT_DOUBLE_EQ(presses[1].x, 101);
  EXPECT_EQ(bar->currentSelectedId, 1);
  // The default stays at the row marked when building; a finger moves just the current selection.
  EXPECT_EQ(bar->defaultSelectedId, 2);
  EXPECT_EQ(highlighted(), (std::vector<int>{1}));
  EXPECT_TRUE(bar->row(1)->selected);
  EXPECT_FALSE(bar->row(2)->selected);
  touch(Phase::Ended, 101, 200);
  // Time runs on after the lift to show that neither the lift nor a leftover timer presses the row
  // a second time.
  frames(40);
  EXPECT_EQ(presses.size(), 2u);
}

TEST_F(Bar, TouchEndingWithinTheDelaySelectsNothing) {
  build();
  touch(Phase::Began, 160, 200);
  frames(8);
  touch(Phase::Ended, 160, 200);
  // The lift came 2 ms before the selection fell due. Waiting far past that moment shows the timer
  // was cancelled, not merely late.
  frames(100);
  EXPECT_EQ(presses.size(), 1u);
  EXPECT_EQ(bar->currentSelectedId, 2);
  EXPECT_EQ(highlighted(), (std::vector<int>{2}));
  EXPECT_EQ(bar->row(3)->tapDelay, nullptr);
}

TEST_F(Bar, ScriptedTapSelectsLikeAFingerRestingOneFrame) {
  // The frame loop takes a script's input before its timers: the lift of a one-frame tap arrives
  // 16.7 ms after the touch-down, in the frame where the selection fell due.
  struct Case {
    const char* script;
    int selected;
  } cases[] = {{"tap 160 200\nwait 100\n", 3}, {"hold 1 100 200 50\nwait 100\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto file = dir_ / "bar.script";
    std::ofstream(file) << c.script;
    // The script file is an option of eng::init, so the engine the fixture started is shut down
    // and started again for each case. The bar and its panel are then built anew on the new stage.
    eng::shutdown();
    eng::RunOptions o;
    o.headless = true;
    o.resourceDir = dir_.string();
    o.docsDir = (dir_ / "docs").string();
    o.scriptFile = file.string();
    ASSERT_TRUE(eng::init(o));
    build();
    // Twelve default frames of about 16.7 ms make some 200 ms, well past the touch-down and the 10
    // ms delay.
    for (int i = 0; i < 12; ++i) eng::stepFrame();
    EXPECT_EQ(bar->currentSelectedId, c.selected);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[1].row, c.selected);
    EXPECT_TRUE(presses[1].fromTouch);
    EXPECT_EQ(highlighted(), (std::vector<int>{c.selected}));
    // The log outlives the restart and build() adds a press of its own, so the next case would
    // count four without this.
    presses.clear();
  }
}

TEST_F(Bar, RowsNeverConsumeATouch) {
  build();
  touch(Phase::Began, 130, 200);
  // Runs past the delay, so the move and the lift are tested after the row has been selected, not
  // while it is pending.
  frames(20);
  touch(Phase::Moved, 135, 200);
  touch(Phase::Ended, 135, 200);
  EXPECT_EQ(beneath, (std::vector<Phase>{Phase::Began, Phase::Moved, Phase::Ended}));
}

TEST_F(Bar, TouchingTheSelectedRowAgainCallsItsOnPressAgain) {
  build();
  touch(Phase::Began, 130, 200);
  frames(20);
  touch(Phase::Ended, 130, 200);
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[1].row, 2);
  EXPECT_EQ(highlighted(), (std::vector<int>{2}));
  EXPECT_EQ(bar->currentSelectedId, 2);
}

TEST_F(Bar, RowThatCannotTouchIgnoresTheFinger) {
  build();
  bar->row(3)->canTouch = false;
  touch(Phase::Began, 160, 200);
  frames(20);
  touch(Phase::Ended, 160, 200);
  EXPECT_EQ(presses.size(), 1u);
  EXPECT_TRUE(bar->focusChild.expired());
  // The panel still gets the touch-down and the lift: a row that is switched off does not swallow
  // them.
  EXPECT_EQ(beneath.size(), 2u);
}

TEST_F(Bar, HostCancellingThePendingSelectionKeepsTheOldRow) {
  build();
  touch(Phase::Began, 100, 200);
  // focusChild is a weak pointer; locking it keeps the row alive while its timer is read and
  // cancelled.
  ButtonBarRowPtr pending = bar->focusChild.lock();
  ASSERT_TRUE(pending && pending->tapDelay);
  eng::cancelTimer(pending->tapDelay);
  frames(30);
  EXPECT_EQ(bar->currentSelectedId, 2);
  touch(Phase::Ended, 100, 200);
}

TEST_F(Bar, PenBarStartsWithTheFifthPen) {
  Bottom = 300;
  std::vector<ButtonBarRow> pens = pencilList();
  ASSERT_EQ(pens.size(), 14u);
  std::vector<int> called;
  // The index is captured by value because the callback runs later, inside newButtonBar. One is
  // added since row ids start at 1 and the vector at 0.
  for (size_t i = 0; i < pens.size(); ++i)
    pens[i].onPress = [&called, i](const ButtonBarEvent&) { called.push_back(int(i) + 1); };
  ButtonBarPtr penBar = newButtonBar(pens, "tableView");
  // The bar has not been put on the stage here, so the press comes from building it and needs
  // neither a frame nor an insert.
  EXPECT_EQ(called, (std::vector<int>{5}));
  EXPECT_EQ(penBar->currentSelectedId, 5);
  EXPECT_EQ(penBar->numChildren(), 14u);
  Bottom = 320;
}

}  // namespace
