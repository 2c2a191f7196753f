// Frame-sequence sprites, image sheet frames and masks on groups.
#include "engine/display/sprite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/display/mask.h"
#include "engine/files/folders.h"
#include "engine/media/image_sheet.h"
#include "engine/media/picture.h"

namespace {

// Checks still pictures cut from an image sheet, sprites that step through sequences of its
// frames, and masks on groups. The sheet and sprite tests share one four-frame sheet whose frames
// are told apart by their yMin, so a wrong frame shows up as a wrong number. Sprite time is passed
// in by hand through advance, which makes the timing exact. The mask tests build small pictures in
// memory; one of them goes through a PNG on disk to cover loading too.
eng::ImageSheetPtr fourFrames() {
  return eng::newImageSheet("assets/sheet.png", 40, 160,
                            {eng::frameBox(0, 0, 40, 40), eng::frameBox(0, 40, 40, 40),
                             eng::frameBox(0, 80, 40, 40), eng::frameBox(0, 120, 40, 30)});
}

TEST(ImageSheet, StillPictureShowsItsFrame) {
  auto sheet = fourFrames();
  auto img = eng::newSheetImage(sheet, 4);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->path, "assets/sheet.png");
  EXPECT_DOUBLE_EQ(img->frame.yMin, 120);
  EXPECT_DOUBLE_EQ(img->height, 30);
  EXPECT_DOUBLE_EQ(img->sheetH, 160);
  auto fallback = eng::newSheetImage(sheet, 9);
  ASSERT_TRUE(fallback);
  EXPECT_DOUBLE_EQ(fallback->frame.yMin, 0) << "a frame outside the sheet shows frame 1";
  // A sheet without frames has no frame 1 to fall back on, so the result is null.
  EXPECT_EQ(eng::newSheetImage(eng::newImageSheet("x.png", 1, 1, {}), 1), nullptr);
}

TEST(Sprite, StepsThroughItsSequenceInTimeAndLoops) {
  // "walk" spreads 300 ms over three entries, 100 ms each, and loops without end (0). "once" has
  // 100 ms an entry and runs a single time.
  auto s = eng::newSprite(fourFrames(), {{"walk", {4, 2, 3}, 300, 0}, {"once", {1, 2}, 200, 1}});
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->sheetFrame(), 4);
  EXPECT_DOUBLE_EQ(s->Image::frame.yMin, 120);
  s->play();
  struct Step {
    double t;
    int entry;
  };
  // The first advance starts the clock at 1000. At 1250, 250 ms have passed, which is entry 3;
  // 1300 wraps to entry 1; at 1750, 750 mod 300 leaves 150 ms, which is entry 2.
  for (Step st : {Step{1000, 1}, {1099, 1}, {1100, 2}, {1250, 3}, {1300, 1}, {1750, 2}}) {
    s->advance(st.t);
    EXPECT_EQ(s->frame(), st.entry) << st.t;
  }
  EXPECT_DOUBLE_EQ(s->Image::frame.yMin, 40) << "entry 2 of walk is sheet frame 2";
  s->pause();
  s->advance(5000);
  EXPECT_EQ(s->frame(), 2) << "a paused sprite stays";
  s->setFrame(3);
  s->play();
  // The first advance after play starts the clock anew, so the pause does not count: entry 3 lasts
  // from 6000 to 6100.
  s->advance(6000);
  EXPECT_EQ(s->frame(), 3);
  s->advance(6100);
  EXPECT_EQ(s->frame(), 1) << "play goes on from the frame that was set";

  s->setSequence("once");
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->numFrames(), 2);
  s->play();
  s->advance(0);
  s->advance(150);
  EXPECT_EQ(s->frame(), 2);
  s->advance(250);
  EXPECT_EQ(s->frame(), 2) << "a counted loop stops on its last entry";
  EXPECT_FALSE(s->isPlaying());
  // An unknown name leaves the current sequence in place.
  s->setSequence("missing");
  EXPECT_EQ(s->sequence(), "once");
}

TEST(Mask, GroupMaskDecidesCoverageAndHits) {
  eng::PixelImage grey;
  grey.w = 4;
  grey.h = 4;
  // Opaque black all over, then a white 2 x 2 core in the middle.
  grey.rgba.assign(16, 0xff000000u);
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) grey.rgba[size_t(y) * 4 + x] = 0xffffffffu;
  auto root = eng::newGroup();
  auto g = eng::newGroup(root.get());
  g->x = 100;
  g->y = 50;
  g->mask = eng::maskFromPixels(grey, 40, 40);
  // The 40 unit mask doubles to 80, so a texel is 20 units wide. Centred on x 10 it spans -30 to
  // 50, with the white core from -10 to 30.
  g->maskScaleX = 2;
  g->maskScaleY = 2;
  g->maskX = 10;
  auto child = eng::newRect(0, 0, 200, 200, g.get());
  EXPECT_DOUBLE_EQ(eng::maskCoverageLocal(*g, {10, 0}), 1.0);
  // Local x -28 falls in the black column from -30 to -10; 51 on the next line is one unit past
  // the edge.
  EXPECT_DOUBLE_EQ(eng::maskCoverageLocal(*g, {10 - 38, 0}), 0.0);
  EXPECT_DOUBLE_EQ(eng::maskCoverageLocal(*g, {10 + 41, 0}), 0.0) << "outside the picture hides";
  // Hits are given in root coordinates: (110, 50) less the group's (100, 50) is local (10, 0).
  EXPECT_TRUE(eng::maskAllowsHit(*child, {110, 50}));
  // Local x 49 is still within the child, which reaches 100, so it is the mask's black column that
  // refuses the hit.
  EXPECT_FALSE(eng::maskAllowsHit(*child, {100 + 10 + 39, 50}));
  g->maskHitTest = false;
  EXPECT_TRUE(eng::maskAllowsHit(*child, {100 + 10 + 39, 50}));
}

TEST(Mask, LoadedFromAGreyPictureAtItsLogicalSize) {
  auto dir =
      std::filesystem::temp_directory_path() / ("grumbcar_mask_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  eng::PixelImage grey;
  grey.w = 6;
  grey.h = 2;
  // White, mid grey, black, then a transparent white that must count as black.
  grey.rgba = {0xffffffffu, 0xff808080u, 0xff000000u, 0x00ffffffu, 0xffffffffu, 0xffffffffu,
               0xffffffffu, 0xff808080u, 0xff000000u, 0x00ffffffu, 0xffffffffu, 0xffffffffu};
  ASSERT_TRUE(eng::savePixelsPNG(grey, (dir / "m.png").string()));
  auto m = eng::loadMask("m.png", dir.string());
  ASSERT_TRUE(m);
  EXPECT_DOUBLE_EQ(m->width, 6);
  EXPECT_DOUBLE_EQ(m->height, 2);
  ASSERT_EQ(m->luminance.size(), 12u);
  EXPECT_EQ(m->luminance[0], 255);
  EXPECT_NEAR(m->luminance[1], 128, 1);
  EXPECT_EQ(m->luminance[2], 0);
  EXPECT_EQ(m->luminance[3], 0);
  EXPECT_EQ(eng::loadMask("absent.png", dir.string()), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
