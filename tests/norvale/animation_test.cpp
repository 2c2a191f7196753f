// Frame animation: timing, passes, the return to the first frame, and the sprite's methods.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/norvale/nodes/norvale_loader.h"
#include "tests/norvale/nv_test_util.h"

namespace {

// Checks how frame animations advance by calling enterFrame by hand with chosen millisecond times,
// so no test waits on a real clock. SetUp loads one scene, takes its walker sprite and builds a
// table from sheet frame numbers to picture names, which lets expectations name the picture shown.
// The tests then play, pause, switch or detach the animation and compare the picture with the
// node's own state, such as paused and repetitionsPerformed. That state carries over between runs
// within a test, so the order of runs and their start times matter.
class Animation : public NorvaleTest {
 protected:
  void SetUp() override {
    NorvaleTest::SetUp();
    loader = load("basic.pnvs");
    walker = loader->spriteWithUniqueName("walker");
    ASSERT_TRUE(walker);
    ASSERT_TRUE(walker->nvActiveAnimNode);
    auto opts = context_->documents->sheetOptionsForImageNamed("objects", "objects.pxs",
                                                               *loader->context());
    // Sheet frames count from 1 while the options list counts from 0, hence the + 1.
    for (size_t i = 0; i < opts->frames.size(); ++i)
      frameNames[static_cast<int>(i) + 1] = opts->frames[i].spriteName;
  }
  // A frame number missing from the table makes at() throw, so a wrong number cannot pass as an
  // empty name.
  std::string shown() const { return frameNames.at(walker->shownSheetFrame); }
  // Frames shown after each callback, `step` ms apart, starting at `start`.
  std::vector<std::string> run(int calls, double start, double step) {
    std::vector<std::string> out;
    for (int i = 0; i < calls; ++i) {
      walker->nvActiveAnimNode->enterFrame(start + i * step);
      out.push_back(shown());
    }
    return out;
  }
  std::unique_ptr<NorvaleLoader> loader;
  NVSpritePtr walker;
  std::map<int, std::string> frameNames;
};

TEST_F(Animation, BuiltPausedOnItsFirstFrameWithSequencesPerAnimation) {
  auto anim = walker->nvActiveAnimNode;
  EXPECT_EQ(walker->animationName(), "walk");
  EXPECT_TRUE(anim->paused);
  EXPECT_FALSE(anim->receivesFrameCalls());
  EXPECT_EQ(shown(), "walk1");
  ASSERT_EQ(walker->nvAnimationNodes.size(), 2u);
  EXPECT_EQ(walker->nvAnimationNodes[0]->nvUniqueName, "blink");
  // The nodes come with blink first, while the sequences below put walk first, so an index into
  // one list does not fit the other.
  EXPECT_EQ(walker->nvAnimationNodes[1], anim);
  ASSERT_EQ(walker->sequences.size(), 2u);
  EXPECT_EQ(walker->sequences[0].name, "walk");
  EXPECT_DOUBLE_EQ(walker->sequences[0].time, 400);
  EXPECT_EQ(walker->sequences[0].loopCount, 3);
  EXPECT_DOUBLE_EQ(walker->sequences[1].time, 1000);
  EXPECT_EQ(walker->sequences[1].loopCount, 0);
  // The node gives its length in seconds, the sequence above in milliseconds: 0.4 against 400.
  EXPECT_DOUBLE_EQ(anim->animationTime(), 0.4);
  auto blinker = loader->spriteWithUniqueName("blinker");
  ASSERT_TRUE(blinker->nvActiveAnimNode);
  EXPECT_FALSE(blinker->nvActiveAnimNode->paused);
  EXPECT_TRUE(blinker->nvActiveAnimNode->receivesFrameCalls());
}

TEST_F(Animation, AFrameIsReplacedOnceItsTimeHasAccumulated) {
  walker->playAnimation();
  auto anim = walker->nvActiveAnimNode;
  const std::vector<std::pair<double, std::string>> steps = {
      {0, "walk1"},    // the first call only starts the clock
      {150, "walk1"},  // 0.15 s of the first frame's 0.2 s
      {250, "walk2"},  // 0.25 s: replaced; the extra 0.05 s is dropped
      {300, "walk2"}, {400, "walk3"}, {10000, "walk1"},  // one frame at most per call
  };
  for (const auto& [t, frame] : steps) {
    anim->enterFrame(t);
    EXPECT_EQ(shown(), frame) << t;
  }
  // The step from walk3 back to walk1 completes the pass. The 9.6 s gap before it still moved only
  // one frame.
  EXPECT_EQ(anim->repetitionsPerformed, 1);
}

TEST_F(Animation, PassesEndOnTheRestoredOrTheLastFrame) {
  walker->playAnimation();
  auto anim = walker->nvActiveAnimNode;
  // Three passes of three frames need nine replacements after the call that starts the clock, so
  // the tenth call, at 2250, ends on the restored walk1 and the eleventh changes nothing.
  EXPECT_EQ(run(11, 0, 250),
            (std::vector<std::string>{"walk1", "walk2", "walk3", "walk1", "walk2", "walk3", "walk1",
                                      "walk2", "walk3", "walk1", "walk1"}));
  EXPECT_TRUE(anim->paused);
  EXPECT_EQ(anim->currentFrame, 1);
  EXPECT_FALSE(anim->receivesFrameCalls());
  // Played again, it ends after one more pass: the count of passes is never reset.
  anim->nvRestoreOriginalFrame = false;
  walker->playAnimation();
  auto again = run(5, 3000, 250);
  EXPECT_EQ(again.back(), "walk3");
  EXPECT_TRUE(anim->paused);
  // currentFrame returns to 1 even though the picture stays on walk3.
  EXPECT_EQ(anim->currentFrame, 1);
}

TEST_F(Animation, OnePassWhenNotLoopingWithZeroOrOneRepetition) {
  for (double reps : {0.0, 1.0}) {
    auto anim = walker->nvActiveAnimNode;
    anim->nvRepetitions = reps;
    // The second round starts again at time 0, after the first ended at 750, so the pass count and
    // the clock are both put back by hand.
    anim->repetitionsPerformed = 0;
    anim->lastEventTime = -1;
    anim->elapsedFrameTime = 0;
    walker->playAnimation();
    run(4, 0, 250);
    EXPECT_TRUE(anim->paused) << reps;
    EXPECT_EQ(shown(), "walk1") << reps;
  }
  auto anim = walker->nvActiveAnimNode;
  anim->nvLoop = true;
  anim->repetitionsPerformed = 0;
  walker->playAnimation();
  // Twenty calls are enough for about six passes, well beyond the single pass that stopped the
  // animation above.
  run(20, 20000, 250);
  EXPECT_FALSE(anim->paused);
}

TEST_F(Animation, UnknownNamesLeaveNoActiveAnimation) {
  walker->playAnimation();
  walker->nvActiveAnimNode->enterFrame(0);
  walker->nvActiveAnimNode->enterFrame(250);
  ASSERT_EQ(shown(), "walk2");
  auto old = walker->nvActiveAnimNode;
  walker->prepareAnimationNamed("nosuch");
  EXPECT_FALSE(walker->nvActiveAnimNode);
  EXPECT_FALSE(old->receivesFrameCalls());
  EXPECT_EQ(walker->animationName(), "");
  // With no active animation, play and pause must do nothing and leave the last picture in place.
  walker->playAnimation();
  walker->pauseAnimation();
  EXPECT_EQ(shown(), "walk2");
  walker->prepareAnimationNamed("blink");
  EXPECT_EQ(walker->animationName(), "blink");
  EXPECT_EQ(shown(), "walk3");
  EXPECT_EQ(loader->spriteWithUniqueName("plain")->animationName(), "");
}

TEST_F(Animation, AnAnimationWithoutItsSpritePrintsAndStops) {
  auto anim = walker->nvActiveAnimNode;
  walker->playAnimation();
  walker->removeSelf();
  EXPECT_FALSE(anim->receivesFrameCalls());
  // Removing the sprite stopped the frame calls, so the node is unpaused and called directly to
  // reach its error message.
  anim->paused = false;
  PrintCapture out;
  anim->enterFrame(100);
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "ERROR: animation node is not valid as it does not have an associated "
                           "sprite"}));
  PrintCapture none;
  EXPECT_FALSE(NVAnimationNode::animationWithDictionary(nullptr));
  EXPECT_EQ(none.lines.size(), 2u);
}

}  // namespace
