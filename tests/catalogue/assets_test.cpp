// The catalogue against the generated pictures: every row finds its file, sheets match their
// layouts.
#include <gtest/gtest.h>

#include "engine/display/sprite.h"
#include "engine/files/folders.h"
#include "engine/media/outline.h"
#include "engine/media/picture.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/sticker_sheets.h"

namespace {

// Points the resource folder at the generated pictures for the length of one test. The folder
// setting is shared by the whole process, so the old value is put back afterwards.
class Assets : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = eng::folderPath(eng::Folder::Resource);
    eng::setFolderPath(eng::Folder::Resource, GRUMBCAR_RES_DIR);
  }
  void TearDown() override { eng::setFolderPath(eng::Folder::Resource, old_); }
  std::string old_;
};

TEST_F(Assets, EveryPictureRowHasItsFile) {
  ImageCatalogue cat;
  for (const auto& [key, row] : cat.namePathHashtable) {
    // Only these two kinds are checked for a picture of their own, named by path and key; sheet
    // and shape rows are passed over.
    if (row.type != ImageKind::Image && row.type != ImageKind::Image2) continue;
    std::string file = row.path + key + ".png";
    eng::PictureVariant plain = eng::pictureVariantFor(file, "", "", 1);
    EXPECT_FALSE(plain.fullPath.empty()) << file;
    // Comparing the suffix matters, because a missing -hd file would otherwise be hidden by
    // falling back to the plain picture.
    EXPECT_EQ(eng::pictureVariantFor(file, "", "-hd", 2).suffix, "-hd") << file;
  }
}

TEST_F(Assets, StickerSheetsMatchTheirFrameLayouts) {
  ImageCatalogue cat;
  ASSERT_EQ(cat.imageSheetHashtable.size(), 10u);
  for (const auto& [key, row] : cat.imageSheetHashtable) {
    SCOPED_TRACE(key);
    const SheetLayout* layout = sheetLayoutModule(row.path);
    ASSERT_TRUE(layout);
    for (auto [suffix, factor] : {std::pair<const char*, double>{"", 1}, {"-hd", 2}}) {
      eng::PictureVariant v = eng::pictureVariantFor(row.imageName, "", suffix, factor);
      // Stops here on a fallback, so the size check below never measures the plain file against
      // the doubled layout.
      ASSERT_EQ(v.suffix, suffix);
      int w = 0, h = 0;
      ASSERT_TRUE(eng::pictureSize(v.fullPath, &w, &h));
      // One pixel of difference is allowed. The layout is in content units, so the -hd sheet must
      // be twice its size.
      EXPECT_NEAR(w, layout->sheetContentWidth * factor, 1);
      EXPECT_NEAR(h, layout->sheetContentHeight * factor, 1);
    }
    // The first frame of every sheet is a sticker whose outline makes a shape.
    auto img = eng::loadPixels(eng::pictureVariantFor(row.imageName, "", "", 1).fullPath);
    ASSERT_TRUE(img);
    std::vector<double> outline = eng::traceOutline(*img, 8, layout->frames.at(0));
    EXPECT_GE(outline.size(), 6u);
  }
}

TEST_F(Assets, EveryAnimatedStickerBuildsAStillSpriteOnItsSheet) {
  ImageCatalogue cat;
  // The sheets must be registered before createImage, or sheet-based rows give a null pointer.
  cat.initImageSheetMsg();
  for (int n = 5; n <= 14; ++n) {
    const std::string key = "ani_paster" + std::to_string(n);
    SCOPED_TRACE(key);
    auto sprite = std::dynamic_pointer_cast<eng::Sprite>(cat.createImage(key));
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->isPlaying());
    EXPECT_EQ(sprite->sequence(), key);
    EXPECT_EQ(sprite->path,
              "assets/images/drawUI/paster/sheet_paster" + std::to_string(n) + ".png");
    EXPECT_EQ(sprite->sheetFrame(), 1);
    // Frame numbers count from 1, so the highest one allowed equals the number of frames.
    for (int f : sprite->sequences()[0].frames) EXPECT_LE(f, sprite->sheet()->numFrames());
    sprite->removeSelf();
  }
}

}  // namespace
