// Sprite-sheet documents: loading once, frame tables, and the one-entry memories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/norvale/nv_test_util.h"

namespace {

// Asks the shared PXDocumentLoader for sheet frames, sprite entries and animation entries, and
// checks the results together with the lines printed on a miss. The base SetUp resets the loader
// before each case, so documents and remembered results don't carry over. Some cases empty a
// loaded scene on purpose, which tells a remembered answer from a new lookup.
class Sheets : public NorvaleTest {
 protected:
  void SetUp() override {
    NorvaleTest::SetUp();
    // These cases don't go through load(), which passes the test directory itself, so it has to be
    // set here.
    NVSettings::sharedInstance().resourceDir = testData();
  }
  PXDocumentLoader& px() { return PXDocumentLoader::sharedInstance(); }
};

TEST_F(Sheets, FrameTableInPixelsWithAQuarterContentSize) {
  auto opts = px().sheetOptionsForImageNamed("objects", "objects.pxs");
  ASSERT_TRUE(opts);
  EXPECT_EQ(opts->frames.size(), 5u);  // the entry without texture properties is skipped
  // A quarter of the pixel size: 128 by 64 stands for a sheet of 512 by 256 pixels. The frames
  // themselves stay in pixels.
  EXPECT_DOUBLE_EQ(opts->sheetContentWidth, 128);
  EXPECT_DOUBLE_EQ(opts->sheetContentHeight, 64);
  for (const auto& f : opts->frames)
    if (f.spriteName == "wheel") {
      EXPECT_DOUBLE_EQ(f.x, 64);
      EXPECT_DOUBLE_EQ(f.width, 40);
    }
  PrintCapture out;
  EXPECT_FALSE(px().sheetOptionsForImageNamed("empty", "objects.pxs"));
  // The sheet lookup and the option-table lookup each report the miss, in that order.
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "Could not find sheet named empty",
                           "Could not find option table for sheet named empty in document named "
                           "objects.pxs"}));
}

TEST_F(Sheets, TheLastSpriteFoundIsRemembered) {
  auto box = px().dictionaryForSpriteNamed("box", "objects", "objects.pxs");
  ASSERT_TRUE(box);
  auto wheel = px().dictionaryForSpriteNamed("wheel", "objects", "objects.pxs");
  ASSERT_TRUE(wheel);
  // With the sheets gone a new search must fail, so finding "wheel" again proves that it was
  // remembered. "box" was displaced by it and is lost, because the memory holds one sprite.
  px().scenes.at("objects.pxs")->sheets.clear();
  EXPECT_EQ(px().dictionaryForSpriteNamed("wheel", "objects", "objects.pxs"), wheel);
  PrintCapture out;
  EXPECT_FALSE(px().dictionaryForSpriteNamed("box", "objects", "objects.pxs"));
  EXPECT_EQ(out.lines.size(), 2u);
  auto walk = px().dictionaryForAnimationNamed("walk", "objects.pxs");
  ASSERT_TRUE(walk);
  // Animations have a memory of their own, tested the same way.
  px().scenes.at("objects.pxs")->animations.clear();
  EXPECT_EQ(px().dictionaryForAnimationNamed("walk", "objects.pxs"), walk);
  EXPECT_FALSE(px().dictionaryForAnimationNamed("blink", "objects.pxs"));
}

TEST_F(Sheets, ListsOfTheWrongTypeReadAsEmptyWithTheGetterLines) {
  PrintCapture out;
  EXPECT_FALSE(px().dictionaryForSpriteNamed("box", "objects", "listtext.pxs"));
  // The first two lines come from reading the document, where both lists end up empty; the last
  // two come from the lookup that then finds no sheet.
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "Object for key SHEETS_INFO is not an array",
                           "Array for key PX_ANIMATIONS_LIST is not available",
                           "Could not find sheet named objects",
                           "Could not find info for sprite named box in sheet name objects in "
                           "document name listtext.pxs"}));
}

TEST_F(Sheets, MissesPrintTheirLines) {
  PrintCapture out;
  EXPECT_FALSE(px().dictionaryForSpriteNamed("nosuch", "objects", "objects.pxs"));
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "Info for sprite named nosuch could not be found in sheet named objects",
                           "Could not find info for sprite named nosuch in sheet name objects in "
                           "document name objects.pxs"}));
  // Cleared so that the next comparison covers just the calls that follow.
  out.lines.clear();
  EXPECT_FALSE(px().dictionaryForSpriteNamed("box", "objects", "gone.pxs"));
  // The second request doesn't report the missing document again: five lines in all, three from
  // the first call and two from this one.
  EXPECT_FALSE(px().dictionaryForSpriteNamed("box", "objects", "gone.pxs"));
  EXPECT_EQ(out.lines,
            (std::vector<std::string>{
                "NORVALE ERROR: Pixmoor Document gone.pxs was not found.",
                "Could not find sheet named objects",
                "Could not find info for sprite named box in sheet name objects in document name "
                "gone.pxs",
                "Could not find sheet named objects",
                "Could not find info for sprite named box in sheet name objects in document name "
                "gone.pxs"}));
  out.lines.clear();
  // A name that climbs through a parent folder finds nothing, and its miss prints three lines like
  // the first one for gone.pxs.
  EXPECT_FALSE(px().dictionaryForAnimationNamed("walk", "../data/Levels/sprites/objects.pxs"));
  EXPECT_EQ(out.lines.size(), 3u);
}

}  // namespace
