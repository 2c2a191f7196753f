// Buttons and group buttons driven through the engine's touch dispatch.
#include <gtest/gtest.h>

#include "engine/display/display_object.h"
#include "engine/files/folders.h"
#include "engine/media/picture.h"
#include "engine/runtime/runtime.h"
#include "game/scene/helper/ui.h"
#include "tests/ui/ui_fixture.h"

using eng::Phase;

namespace {

// Puts picture buttons on the stage and sends them touches by finger id, checking which face
// shows, which callbacks run, which sound plays and who receives the touch next. Three logs carry
// the results: phases and targets from the button's callback, beneath from a layer under it. An
// ordinary button takes the finger's focus at the press and keeps it until the lift, a cancel or
// another object's takeover. The swipe page tests use a button that leaves the finger free, so the
// page around it can claim a drag and must reset the button itself.
class Buttons : public UiTest {
 protected:
  // The button is centred at (240, 160), where most touches land. The result argument is what its
  // callback returns, which decides whether a press goes on to objects below.
  ButtonPtr button(bool afterMusic = false, bool result = false, double touchSizeScale = 1) {
    ButtonOptions o;
    o.default_ = "btn";
    o.over = "btn_over";
    o.afterMusic = afterMusic;
    o.touchSizeScale = touchSizeScale;
    o.onEvent = [this, result](const ButtonEvent& e) {
      phases.push_back(e.phase);
      targets.push_back(e.target);
      return result;
    };
    ButtonPtr b = newButton(o);
    b->x = 240;
    b->y = 160;
    eng::stage().insert(b);
    return b;
  }
  // A layer under everything that counts the touch events reaching it.
  void background() {
    auto bg = eng::newRect(240, 160, 480, 320, &eng::stage());
    // Sent to the back so that the button gets the touch first, even when the layer is made after
    // it.
    bg->toBack();
    bg->addTouchListener([this](const eng::TouchEvent& e) {
      beneath.push_back(e.phase);
      return false;
    });
  }
  // Both faces are checked because they are separate objects: a pressed face drawn over a resting
  // one still showing would be wrong. The button must have a pressed face.
  static bool pressedShown(const ButtonGroup& b) {
    return b.pressedFace->isVisible && !b.restingFace->isVisible;
  }
  std::vector<ButtonPhase> phases;
  std::vector<ButtonGroup*> targets;
  std::vector<Phase> beneath;
};

TEST_F(Buttons, PressSlideOffSlideBackLift) {
  ButtonPtr b = button();
  touch(Phase::Began, 240, 160);
  EXPECT_TRUE(pressedShown(*b));
  EXPECT_TRUE(b->isFocus);
  EXPECT_EQ(eng::focusOf(1), b.get());
  // At 400 the finger is 160 from the centre, far outside the button. The face changes back, but
  // the finger stays held, so sliding in again can press it once more.
  touch(Phase::Moved, 400, 160);
  EXPECT_FALSE(pressedShown(*b));
  EXPECT_TRUE(b->restingFace->isVisible);
  touch(Phase::Moved, 250, 165);
  EXPECT_TRUE(pressedShown(*b));
  touch(Phase::Ended, 250, 165);
  EXPECT_FALSE(pressedShown(*b));
  EXPECT_TRUE(b->restingFace->isVisible);
  // Sliding off and back changes the face alone; it adds no second Press to the log.
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press, ButtonPhase::Release}));
  EXPECT_EQ(targets, (std::vector<ButtonGroup*>{b.get(), b.get()}));
  EXPECT_FALSE(b->isFocus);
  EXPECT_EQ(eng::focusOf(1), nullptr);
}

TEST_F(Buttons, ATouchAnotherObjectTakesOverLeavesTheButtonAtRest) {
  ButtonPtr b = button();
  auto page = eng::newRect(240, 160, 480, 320, &eng::stage());
  page->toBack();
  std::vector<Phase> pageSaw;
  page->addTouchListener(
      [&](const eng::TouchEvent& e) { return pageSaw.push_back(e.phase), true; });
  touch(Phase::Began, 240, 160);
  ASSERT_TRUE(pressedShown(*b));
  touch(Phase::Moved, 250, 160);
  // The change of focus by itself puts the button to rest, before another touch event arrives.
  eng::setFocus(page.get(), 1);  // a page that scrolls takes the finger over
  EXPECT_FALSE(pressedShown(*b));
  EXPECT_TRUE(b->restingFace->isVisible);
  EXPECT_FALSE(b->isFocus);
  EXPECT_EQ(eng::focusOf(1), page.get());
  touch(Phase::Moved, 100, 160);
  // The lift is over the button, yet it goes to the page that now holds the finger, so no Release
  // follows.
  touch(Phase::Ended, 240, 160);
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press}));
  // The page saw the touch-down because the button's callback returned false. The first move is
  // absent since the button held the finger then; the later move and the lift came after the
  // takeover.
  EXPECT_EQ(pageSaw, (std::vector<Phase>{Phase::Began, Phase::Moved, Phase::Ended}));
  EXPECT_EQ(eng::focusOf(1), nullptr);
}

TEST_F(Buttons, PressSlideOffLiftGivesNoRelease) {
  ButtonPtr b = button();
  touch(Phase::Began, 240, 160);
  touch(Phase::Moved, 400, 300);
  touch(Phase::Ended, 400, 300);
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press}));
  EXPECT_TRUE(b->restingFace->isVisible);
  EXPECT_FALSE(b->pressedFace->isVisible);
  EXPECT_FALSE(b->isFocus);

  // A cancel over the button must act like a lift outside: the press is logged and the face goes
  // back, but there is no Release.
  touch(Phase::Began, 240, 160, 2);
  touch(Phase::Cancelled, 240, 160, 2);
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press, ButtonPhase::Press}));
  EXPECT_TRUE(b->restingFace->isVisible);
}

TEST_F(Buttons, TiedSoundPlaysAtPressOrWithAfterMusicAtAnInsideRelease) {
  struct Case {
    bool afterMusic;
    double liftX;
    bool atPress, atLift;
  } cases[] = {
      {false, 240, true, true},  // still sounding from the press
      {true, 240, false, true},
      {true, 420, false, false},
  };
  // For afterMusic with a lift at 420, the finger ends 180 from the centre, so the sound is silent
  // at the press and stays silent at the lift.
  for (const Case& c : cases) {
    ButtonPtr b = button(c.afterMusic);
    touch(Phase::Began, 240, 160);
    EXPECT_EQ(sounding("fanye"), c.atPress) << c.afterMusic << " " << c.liftX;
    touch(Phase::Moved, c.liftX, 160);
    touch(Phase::Ended, c.liftX, 160);
    EXPECT_EQ(sounding("fanye"), c.atLift) << c.afterMusic << " " << c.liftX;
    b->removeSelf();
    // A sound left playing would make the next case's check at the press pass or fail for the
    // wrong reason.
    eng::audio::stopAll();
  }
}

TEST_F(Buttons, OptionSoundReplacesThePictureSound) {
  ButtonOptions o;
  o.default_ = "btn";
  o.tiedAudioId = 36;
  ButtonPtr b = newButton(o);
  b->x = 240;
  b->y = 160;
  eng::stage().insert(b);
  // The id from the options wins over the sound that belongs to the picture, which for this
  // picture is the one the other tests hear.
  EXPECT_EQ(b->tiedSound(), 36);
  touch(Phase::Began, 240, 160);
  EXPECT_TRUE(sounding("delete"));
  EXPECT_FALSE(sounding("fanye"));
  touch(Phase::Ended, 240, 160);
  // Without an over picture there is no pressed face at all, so code that handles a press has to
  // allow for null and leave the resting face showing.
  EXPECT_EQ(b->pressedFace, nullptr);
  EXPECT_TRUE(b->restingFace->isVisible);
}

TEST_F(Buttons, CallbackResultDecidesWhetherTheTouchGoesBeneath) {
  // The layers added by background() stay on the stage between passes. The passing case therefore
  // runs first, with one layer; with two, its touch-down would be logged twice.
  for (bool stops : {false, true}) {
    background();
    ButtonPtr b = button(false, stops);
    touch(Phase::Began, 240, 160);
    touch(Phase::Ended, 240, 160);
    // The end is held by the button, so only the press can reach beneath.
    EXPECT_EQ(beneath, stops ? std::vector<Phase>{} : std::vector<Phase>{Phase::Began}) << stops;
    beneath.clear();
    b->removeSelf();
  }
}

TEST_F(Buttons, SwitchedOffButtonLetsTouchesPass) {
  background();
  // The callback would stop a press by returning true, so touches arriving beneath prove that it
  // was not called.
  ButtonPtr b = button(false, true);
  b->stopReceiveTouchEvent = true;
  touch(Phase::Began, 240, 160);
  touch(Phase::Ended, 240, 160);
  EXPECT_TRUE(phases.empty());
  EXPECT_FALSE(sounding("fanye"));
  EXPECT_EQ(beneath, (std::vector<Phase>{Phase::Began, Phase::Ended}));
  EXPECT_TRUE(b->restingFace->isVisible);
}

TEST_F(Buttons, TouchStartsOnVisibleFaceButInsideMeansTheWholeBounds) {
  // 50 x 20 picture, touch size 1.2: starts within the picture or a 24 x 24 square; the hidden
  // 60 x 24 pressed area counts as inside afterwards.
  ButtonPtr b = button(false, false, 1.2);
  // 11 down is past the picture's half height of 10, and 20 across is past the square's half width
  // of 12, so neither area takes the touch.
  touch(Phase::Began, 240 + 20, 160 + 11);
  EXPECT_TRUE(phases.empty());
  touch(Phase::Ended, 240 + 20, 160 + 11);
  // 11.5 down misses the picture but lies within the square's 12, so the press starts.
  touch(Phase::Began, 240, 160 + 11.5);
  EXPECT_EQ(phases.size(), 1u);
  // Once pressed, the half width is 30: 29.5 is still inside and 30.5 is outside.
  touch(Phase::Moved, 240 + 29.5, 160);
  EXPECT_TRUE(pressedShown(*b));
  touch(Phase::Moved, 240 + 30.5, 160);
  EXPECT_FALSE(pressedShown(*b));
  // Exactly on the corner of the 60 x 24 area, at -30 and -12. The edge counts as inside, so this
  // lift releases.
  touch(Phase::Ended, 240 - 30, 160 - 12);
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press, ButtonPhase::Release}));
}

TEST_F(Buttons, SecondFingerWaitsButATakenOverTouchFreesTheButton) {
  ButtonPtr b = button();
  touch(Phase::Began, 240, 160, 1);
  touch(Phase::Began, 245, 160, 2);
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press})) << "held by the first finger";
  touch(Phase::Ended, 245, 160, 2);
  // A page under the button takes the first finger over; its end never reaches the button.
  auto page = eng::newRect(240, 160, 480, 320, &eng::stage());
  // Losing the focus has to clear the button's hold on finger 1. Otherwise it would go on waiting
  // for an end that it never gets, and finger 3 could not press it.
  eng::setFocus(page.get(), 1);
  touch(Phase::Ended, 240, 160, 1);
  touch(Phase::Began, 240, 160, 3);
  touch(Phase::Ended, 240, 160, 3);
  // The one Release belongs to finger 3; the ends of fingers 1 and 2 add nothing.
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press, ButtonPhase::Press,
                                              ButtonPhase::Release}));
}

TEST_F(Buttons, PressRecordsTheButtonAsItsGroupsFocusChild) {
  auto page = eng::newGroup(&eng::stage());
  ButtonPtr b = button();
  // Moves the button from the stage into the group, so the press is recorded on its new parent.
  page->insert(b);
  EXPECT_EQ(focusChildOf(*page), nullptr);
  touch(Phase::Began, 240, 160);
  EXPECT_EQ(focusChildOf(*page), b);
  touch(Phase::Ended, 240, 160);
  b->removeSelf();
  // The record must not outlive the child: once the button has left the group, asking for it gives
  // null.
  EXPECT_EQ(focusChildOf(*page), nullptr);
}

class GroupButtons : public Buttons {};

TEST_F(GroupButtons, KeypadKeySoundsItsSecondPicture) {
  std::vector<PictureRecord> key = {{"calc_numBase"}, {"calc_num3"}};
  key[1].offsetX = 2;
  key[1].xScale = 0.5;
  GroupButtonOptions o;
  // One list serves both faces, so the pressed look comes from overScale alone.
  o.defaultList = &key;
  o.overList = &key;
  o.overScale = 1.2;
  o.onEvent = [this](const ButtonEvent& e) {
    phases.push_back(e.phase);
    return true;
  };
  ButtonPtr b = newGroupButton(o);
  b->x = 240;
  b->y = 160;
  eng::stage().insert(b);

  // Building writes the missing values into the caller's own records: an offset becomes 0 and a
  // scale 1, but a yScale left out takes the given xScale, here 0.5.
  EXPECT_EQ(*key[0].offsetX, 0);
  EXPECT_EQ(*key[0].yScale, 1);
  EXPECT_EQ(*key[1].yScale, 0.5);
  // Children are counted from 0, so at(1) is the second picture, moved by its own offset of 2.
  EXPECT_DOUBLE_EQ(b->restingFace->at(1)->x, 2);
  // The enlargement is set on the pressed group as a whole, on top of the scales of the pictures
  // in it.
  EXPECT_DOUBLE_EQ(b->pressedFace->xScale, 1.2);
  EXPECT_EQ(b->default_, nullptr);

  // With two pictures in the list the second one's sound is played; a list of one falls back to
  // that one.
  touch(Phase::Began, 240, 160);
  EXPECT_TRUE(sounding("drawingMove"));
  EXPECT_FALSE(sounding("button_2"));
  EXPECT_TRUE(pressedShown(*b));
  touch(Phase::Ended, 240, 160);
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press, ButtonPhase::Release}));
}

TEST_F(GroupButtons, OnePictureKeySoundsThatPicture) {
  std::vector<PictureRecord> one = {{"cell"}};
  GroupButtonOptions o;
  o.defaultList = &one;
  ButtonPtr b = newGroupButton(o);
  b->x = 100;
  b->y = 100;
  eng::stage().insert(b);
  touch(Phase::Began, 100, 100);
  EXPECT_TRUE(sounding("props_13"));
  touch(Phase::Ended, 100, 100);
}

// A page that scrolls with one cell on it. The page's listener claims a finger that has moved more
// than 10 sideways, and the cell, built with canMoved, does not hold the finger and so lets those
// moves through.
class SwipePage : public Buttons {
 protected:
  void SetUp() override {
    Buttons::SetUp();
    page = eng::newGroup(&eng::stage());
    // A nearly clear rectangle over the whole screen gives the group something to be touched on
    // beside the cell.
    auto area = eng::newRect(240, 160, 480, 320, page.get());
    area->alpha = 0.01;
    page->addTouchListener([this](const eng::TouchEvent& e) {
      if (e.phase == Phase::Moved && std::abs(e.x - e.xStart) > 10) {
        eng::setFocus(page.get(), e.id);
        // The cell never held the focus, so taking the finger does not tell it to rest. The page
        // finds it through its focus child, recorded at the press, and resets it.
        if (ButtonPtr b = focusChildOf(*page)) b->reset();
      }
      return false;
    });
    // The options take pointers to these lists, so they are members, which live on after SetUp
    // returns.
    cellDefault = {{"cell"}};
    cellOver = {{"cell_over"}};
    GroupButtonOptions o;
    o.defaultList = &cellDefault;
    o.overList = &cellOver;
    o.canMoved = true;
    o.onEvent = [this](const ButtonEvent& e) {
      phases.push_back(e.phase);
      // Returning false lets the touch-down go on to the page as well as the cell.
      return false;
    };
    cell = newGroupButton(o);
    cell->x = 240;
    cell->y = 160;
    page->insert(cell);
  }
  eng::GroupPtr page;
  ButtonPtr cell;
  std::vector<PictureRecord> cellDefault, cellOver;
};

TEST_F(SwipePage, DraggedCellIsResetAndNeverReleased) {
  touch(Phase::Began, 240, 160);
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press}));
  EXPECT_TRUE(pressedShown(*cell));
  EXPECT_EQ(focusChildOf(*page), cell);
  EXPECT_NE(eng::focusOf(1), cell.get());
  // A cell that can be dragged stays silent at the press, since the touch may still turn into a
  // swipe; its sound waits for the release.
  EXPECT_FALSE(sounding("props_13"));
  // The moves go 244, 252 and on to 300. The first is 4 from the start and changes nothing; the
  // second is 12 away, past the limit of 10, and the page takes over.
  for (double x = 244; x <= 300; x += 8) touch(Phase::Moved, x, 160);
  EXPECT_FALSE(pressedShown(*cell));
  EXPECT_TRUE(cell->restingFace->isVisible);
  // The lift is back at the cell's centre, so position alone would allow a release; the earlier
  // reset is what prevents it.
  touch(Phase::Ended, 240, 160);
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press}));
  EXPECT_FALSE(sounding("props_13"));
}

TEST_F(SwipePage, TapReleasesWithTheFirstPicturesSound) {
  touch(Phase::Began, 240, 160);
  touch(Phase::Ended, 241, 160);
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press, ButtonPhase::Release}));
  EXPECT_TRUE(sounding("props_13"));
  EXPECT_TRUE(cell->restingFace->isVisible);
  EXPECT_FALSE(cell->pressedFace->isVisible);
}

}  // namespace

namespace {

TEST_F(GroupButtons, FilePicturesComeAtTheirNaturalSizeFromTheirFolder) {
  eng::PixelImage px;
  px.w = 12;
  px.h = 8;
  px.rgba.assign(size_t(px.w * px.h), 0xFF0000FFu);
  ASSERT_TRUE(eng::savePixelsPNG(px, eng::pathFor("car_s.png", eng::Folder::Documents)));
  // The folder may be given by its short name or by its full path, and both must lead to the same
  // file and the same stored folder.
  for (std::string area : {std::string("documents"), eng::folderPath(eng::Folder::Documents)}) {
    std::vector<PictureRecord> thumb = {{"car_s.png", PictureKind::File, area}};
    // Only xScale is set and yScale follows it, so the 12 x 8 picture fills 24 x 16 while its own
    // width and height stay unscaled.
    thumb[0].xScale = 2;
    GroupButtonOptions o;
    o.defaultList = &thumb;
    ButtonPtr b = newGroupButton(o);
    auto img = std::dynamic_pointer_cast<eng::Image>(b->restingFace->at(0));
    ASSERT_TRUE(img) << area;
    EXPECT_DOUBLE_EQ(img->width, 12);
    EXPECT_DOUBLE_EQ(img->height, 8);
    EXPECT_EQ(img->folder, eng::folderPath(eng::Folder::Documents));
    EXPECT_DOUBLE_EQ(b->restingFace->contentBounds().width(), 24);
    EXPECT_DOUBLE_EQ(b->restingFace->contentBounds().height(), 16);
  }
}

TEST_F(SwipePage, OnlyTheTouchThatWentDownOnTheCellReleasesIt) {
  // Down beside the cell and up on it, with no move between: nothing is released.
  touch(Phase::Began, 40, 40);
  touch(Phase::Ended, 240, 160);
  // A later touch that went down on the cell is cancelled: the cell rests and cannot release.
  touch(Phase::Began, 240, 160, 2);
  touch(Phase::Cancelled, 240, 160, 2);
  EXPECT_FALSE(pressedShown(*cell));
  // A second end for the same finger finds no press left to finish, so the log keeps just the
  // Press from the touch that was cancelled.
  touch(Phase::Ended, 240, 160, 2);
  EXPECT_EQ(phases, (std::vector<ButtonPhase>{ButtonPhase::Press}));
  EXPECT_FALSE(sounding("props_13"));
}

}  // namespace
