// Sprite-sheet documents: loading once, frame tables, and the one-entry memories.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/norvale/nv_test_util.h"

namespace {

// Checks lookups of sprite-sheet documents through the store that the test's context holds: frame
// tables, sprite and animation entries, and the lines printed on a miss. Both accessors go through
// context_, so the lookups of one test build on what earlier ones loaded, while another test
// starts with its own store. Printed lines are read from a local PrintCapture, which takes the
// place of the fixture's quiet_ sink until it goes out of scope.
class Sheets : public NorvaleTest {
 protected:
  PXDocumentLoader& px() { return *context_->documents; }
  std::shared_ptr<PXSceneNode> scene(const std::string& name) {
    return px().sceneNodeForPXDocument(name, *context_);
  }
};

TEST_F(Sheets, FrameTableInPixelsWithAQuarterContentSize) {
  auto opts = px().sheetOptionsForImageNamed("objects", "objects.pxs", *context_);
  ASSERT_TRUE(opts);
  EXPECT_EQ(opts->frames.size(), 5u);  // the entry without texture properties is skipped
  // The content size is a quarter of the sheet's pixel size, so 128 by 64 stands for 512 by 256
  // pixels; the frames below stay in pixels.
  EXPECT_DOUBLE_EQ(opts->sheetContentWidth, 128);
  EXPECT_DOUBLE_EQ(opts->sheetContentHeight, 64);
  for (const auto& f : opts->frames)
    if (f.spriteName == "wheel") {
      EXPECT_DOUBLE_EQ(f.x, 64);
      EXPECT_DOUBLE_EQ(f.width, 40);
    }
  PrintCapture out;
  EXPECT_FALSE(px().sheetOptionsForImageNamed("empty", "objects.pxs", *context_));
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "Could not find sheet named empty",
                           "Could not find option table for sheet named empty in document named "
                           "objects.pxs"}));
}

TEST_F(Sheets, TheLastSpriteFoundIsRemembered) {
  // Box is asked for first so that the wheel lookup then pushes it out of the one-entry memory.
  auto box = px().dictionaryForSpriteNamed("box", "objects", "objects.pxs", *context_);
  ASSERT_TRUE(box);
  auto wheel = px().dictionaryForSpriteNamed("wheel", "objects", "objects.pxs", *context_);
  ASSERT_TRUE(wheel);
  // With the list emptied, the memory is the only source left: wheel still comes back as the same
  // dictionary, while box has to be searched for again and is not found.
  scene("objects.pxs")->sheets.clear();
  EXPECT_EQ(px().dictionaryForSpriteNamed("wheel", "objects", "objects.pxs", *context_), wheel);
  PrintCapture out;
  EXPECT_FALSE(px().dictionaryForSpriteNamed("box", "objects", "objects.pxs", *context_));
  EXPECT_EQ(out.lines.size(), 2u);
  auto walk = px().dictionaryForAnimationNamed("walk", "objects.pxs", *context_);
  ASSERT_TRUE(walk);
  // Animations have a memory of their own, tested the same way: walk was asked for last and
  // survives the clearing.
  scene("objects.pxs")->animations.clear();
  EXPECT_EQ(px().dictionaryForAnimationNamed("walk", "objects.pxs", *context_), walk);
  EXPECT_FALSE(px().dictionaryForAnimationNamed("blink", "objects.pxs", *context_));
}

TEST_F(Sheets, ListsOfTheWrongTypeReadAsEmptyWithTheGetterLines) {
  PrintCapture out;
  EXPECT_FALSE(px().dictionaryForSpriteNamed("box", "objects", "listtext.pxs", *context_));
  // The first two lines come from reading the lists; the lookup then goes on with empty lists and
  // reports an ordinary miss.
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "Object for key SHEETS_INFO is not an array",
                           "Array for key PX_ANIMATIONS_LIST is not available",
                           "Could not find sheet named objects",
                           "Could not find info for sprite named box in sheet name objects in "
                           "document name listtext.pxs"}));
}

TEST_F(Sheets, MissesPrintTheirLines) {
  PrintCapture out;
  EXPECT_FALSE(px().dictionaryForSpriteNamed("nosuch", "objects", "objects.pxs", *context_));
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "Info for sprite named nosuch could not be found in sheet named objects",
                           "Could not find info for sprite named nosuch in sheet name objects in "
                           "document name objects.pxs"}));
  out.lines.clear();
  EXPECT_FALSE(px().dictionaryForSpriteNamed("box", "objects", "gone.pxs", *context_));
  // The second request repeats the two lookup lines but not the document error, so a document that
  // was not found is reported once and not read again.
  EXPECT_FALSE(px().dictionaryForSpriteNamed("box", "objects", "gone.pxs", *context_));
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
  // A document name that climbs out through ".." gives no animation, though walk exists under the
  // plain name.
  EXPECT_FALSE(
      px().dictionaryForAnimationNamed("walk", "../data/Levels/sprites/objects.pxs", *context_));
  EXPECT_EQ(out.lines.size(), 3u);
}

// Two folders each with their own objects.pxs, read through one store.
TEST_F(Sheets, DocumentsOfTwoFoldersNeverMix) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time from sharing a folder, which matters
  // because the whole tree is deleted at the end.
  fs::path other = fs::temp_directory_path() / ("norvale_sheets_" + std::to_string(::getpid()));
  fs::create_directories(other / "Levels" / "sprites");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a lookup reads it.
  std::ofstream(other / "Levels" / "sprites" / "objects.pxs")
      << R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
<key>SHEETS_INFO</key>
<array>
<dict>
<key>SheetName</key>
<string>objects</string>
<key>NpotSize</key>
<string>{8, 8}</string>
<key>Sheet_Sprites_Info</key>
<dict>
<key>dot</key>
<dict>
<key>TextureProperties</key>
<dict>
<key>Frame</key>
<string>{{0, 0}, {8, 8}}</string>
<key>Name</key>
<string>dot</string>
</dict>
</dict>
</dict>
</dict>
</array>
</dict>
</plist>
)";
  NVLevelContext elsewhere = *context_;
  elsewhere.resourceDir = other.string();
  // In the second round both documents are already loaded, so a store that went by file name alone
  // would hand one folder's sheet to the other.
  for (int round = 0; round < 2; ++round) {
    auto here = px().sheetOptionsForImageNamed("objects", "objects.pxs", *context_);
    auto there = px().sheetOptionsForImageNamed("objects", "objects.pxs", elsewhere);
    ASSERT_TRUE(here && there) << quiet_.joined();
    EXPECT_EQ(here->frames.size(), 5u);
    ASSERT_EQ(there->frames.size(), 1u);
    EXPECT_EQ(there->frames[0].spriteName, "dot");
    // The sheet is 8 pixels wide, and a quarter of that is 2.
    EXPECT_DOUBLE_EQ(there->sheetContentWidth, 2);
  }
  // This leaves box in the sprite memory. The next lookup uses the same three names and differs
  // only in the folder, so the memory has to tell folders apart too.
  EXPECT_TRUE(px().dictionaryForSpriteNamed("box", "objects", "objects.pxs", *context_));
  PrintCapture out;
  EXPECT_FALSE(px().dictionaryForSpriteNamed("box", "objects", "objects.pxs", elsewhere));
  EXPECT_TRUE(px().dictionaryForSpriteNamed("dot", "objects", "objects.pxs", elsewhere));
  EXPECT_EQ(px().scenes.size(), 2u);
  fs::remove_all(other);
}

// Loading reads with the loader's own copy of the context: the caller's stays as it was.
TEST_F(Sheets, ALoadLeavesTheCallersContextAlone) {
  const std::string before = context_->resourceDir;
  // The detour through "Levels/.." names the same folder with a different string, which lets the
  // checks below tell the two contexts apart.
  auto l = NorvaleLoader::initWithContentOfFile("basic.pnvs", testData() + "/Levels/..", *context_);
  ASSERT_TRUE(l->hasDocument());
  EXPECT_EQ(context_->resourceDir, before);
  EXPECT_EQ(l->context()->resourceDir, testData() + "/Levels/..");
  // The store itself is shared, not copied, so documents read by the loader also serve the caller.
  EXPECT_EQ(l->context()->documents, context_->documents);
}

}  // namespace
