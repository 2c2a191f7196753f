// The image catalogue: sizes of pictures, placeholders, sheet frames and sticker sequences.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "engine/display/sprite.h"
#include "engine/files/folders.h"
#include "engine/media/image_sheet.h"
#include "engine/media/picture.h"
#include "engine/runtime/runtime.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/sticker_sheets.h"

namespace {

// Runs the catalogue against a temporary resource folder that holds only the pictures a test
// writes, so each measured size is known. The process id in the folder's name keeps test programs
// running at the same time apart.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("grumbcar_catalogue_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "assets/t");
    oldResources_ = eng::folderPath(eng::Folder::Resource);
    eng::setFolderPath(eng::Folder::Resource, dir_.string());
    // The animated sticker family, as the item catalogues name it.
    for (int n = 5; n <= 14; ++n) {
      // Adds ani_paster5 to ani_paster14, each pointing to the sheet with its own number. Only the
      // rows are made here; the sheets stay unregistered until a test calls initImageSheetMsg.
      ImageEntry e = row(ImageKind::AnimationSprite);
      e.sheetName = "sheet_paster" + std::to_string(n);
      e.sequencePath = "assets/images/drawUI/Animations/";
      cat_.namePathHashtable["ani_paster" + std::to_string(n)] = e;
    }
  }
  void TearDown() override {
    // The old resource folder is put back before the temporary one is deleted, so the setting does
    // not point to a folder that is gone.
    eng::setFolderPath(eng::Folder::Resource, oldResources_);
    std::filesystem::remove_all(dir_);
  }
  void writePicture(const std::string& rel, int w, int h) {
    eng::PixelImage img;
    img.w = w;
    img.h = h;
    img.rgba.assign(size_t(w) * h, 0xff808080u);
    // A failed assertion leaves only this helper. The calling test is marked as failed but carries
    // on.
    ASSERT_TRUE(eng::savePixelsPNG(img, (dir_ / rel).string()));
  }
  // A row with only its kind set; each test fills in the fields that kind needs.
  static ImageEntry row(ImageKind type) {
    ImageEntry e;
    e.type = type;
    return e;
  }
  std::filesystem::path dir_;
  std::string oldResources_;
  ImageCatalogue cat_;
};

// The row gives no size, so 37 x 23 can only come from the file. The key becomes the object's
// name, and the row's sound id is carried over into its fields.
TEST_F(Catalogue, ImageRowTakesItsSizeFromTheFile) {
  writePicture("assets/t/plain.png", 37, 23);
  ImageEntry e = row(ImageKind::Image);
  e.path = "assets/t/";
  e.tiedAudioId = 12;
  cat_.namePathHashtable["plain"] = e;
  auto obj = cat_.createImage("plain");
  auto img = std::dynamic_pointer_cast<eng::Image>(obj);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->path, "assets/t/plain.png");
  EXPECT_DOUBLE_EQ(img->width, 37);
  EXPECT_DOUBLE_EQ(img->height, 23);
  EXPECT_EQ(img->name, "plain");
  EXPECT_EQ(img->fields.value("tiedAudioId", 0), 12);
  obj->removeSelf();
}

// A variant's pixels are divided by its factor: 426 / 4.26 = 100, the same size as the plain
// picture.
TEST_F(Catalogue, ImageRowIsMeasuredInItsVariantsFactor) {
  writePicture("assets/t/big.png", 100, 100);
  writePicture("assets/t/big-ipadhd.png", 426, 426);
  writePicture("assets/t/only.png", 30, 20);
  auto big = ImageCatalogue::measureImage("assets/t/", "big", "-ipadhd", 4.26);
  ASSERT_TRUE(big);
  EXPECT_NEAR(big->first, 100, 1e-9);
  EXPECT_NEAR(big->second, 100, 1e-9);
  // Without its -hd file a picture is shown from the plain one, so it measures at factor 1.
  auto only = ImageCatalogue::measureImage("assets/t/", "only", "-hd", 2);
  ASSERT_TRUE(only);
  EXPECT_DOUBLE_EQ(only->first, 30);
  EXPECT_FALSE(ImageCatalogue::measureImage("assets/t/", "none", "", 1));
}

TEST_F(Catalogue, TestPlaceholdersShareTheirFillButNotTheirOutline) {
  // A set keeps equal colours once, so its size is the number of different outlines seen.
  std::set<std::tuple<float, float, float>> outlines;
  for (int i = 0; i < 20; ++i) {
    auto g = std::dynamic_pointer_cast<eng::Group>(cat_.createImage("test"));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->numChildren(), 2u);
    auto rect = std::dynamic_pointer_cast<eng::Rect>(g->at(0));
    auto text = std::dynamic_pointer_cast<eng::Text>(g->at(1));
    ASSERT_TRUE(rect && text);
    EXPECT_DOUBLE_EQ(rect->width, 30);
    EXPECT_FLOAT_EQ(rect->fill.r, 0.95f);
    EXPECT_FLOAT_EQ(rect->fill.b, 0.95f);
    EXPECT_DOUBLE_EQ(rect->strokeWidth, 2);
    for (float c : {rect->stroke.r, rect->stroke.g, rect->stroke.b}) {
      EXPECT_GE(c, 0.1f - 1e-6f);
      EXPECT_LE(c, 1.0f + 1e-6f);
      // Each channel is a whole number of tenths from 0.1 to 1.0, which allows 10 x 10 x 10 = 1000
      // colours.
      EXPECT_NEAR(c * 10, std::round(c * 10), 1e-4);
    }
    EXPECT_EQ(text->text, "test");
    EXPECT_DOUBLE_EQ(text->fontSize, 6);
    EXPECT_FLOAT_EQ(text->fill.r, 0);
    outlines.insert({rect->stroke.r, rect->stroke.g, rect->stroke.b});
    g->removeSelf();
  }
  // Twenty draws from 1000 colours may repeat now and then, so fifteen different ones are enough;
  // asking for twenty could fail by chance.
  EXPECT_GE(outlines.size(), 15u);
}

// Before initImageSheetMsg both sheet kinds give a null pointer, not a placeholder. Callers have
// to register the sheets first or handle the null.
TEST_F(Catalogue, SheetKindsNeedTheSheetsFirst) {
  EXPECT_EQ(cat_.createImage("ani_paster5"), nullptr);
  ImageEntry still = row(ImageKind::ImgSprite);
  still.sheetName = "sheet_paster13";
  cat_.namePathHashtable["paster15"] = still;
  EXPECT_EQ(cat_.createImage("paster15"), nullptr);
}

TEST_F(Catalogue, SharedFrameNameResolvesInEachSheet) {
  cat_.initImageSheetMsg();
  for (int n : {13, 14}) {
    SCOPED_TRACE(n);
    const std::string sheet = "sheet_paster" + std::to_string(n);
    ImageEntry still = row(ImageKind::ImgSprite);
    still.sheetName = sheet;
    // Replaces the row from the previous round. Both sheets have a frame called paster15 at the
    // same place, so the sheet name in the row decides which picture is used, and only the path
    // tells the two results apart.
    cat_.namePathHashtable["paster15"] = still;
    auto img = std::dynamic_pointer_cast<eng::Image>(cat_.createImage("paster15"));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->path, "assets/images/drawUI/paster/" + sheet + ".png");
    // No picture is written in this test, so these numbers come from the sheet's layout and not
    // from a file.
    EXPECT_DOUBLE_EQ(img->frame.xMin, 2);
    EXPECT_DOUBLE_EQ(img->frame.yMin, 39);
    EXPECT_DOUBLE_EQ(img->width, 37);
    EXPECT_DOUBLE_EQ(img->sheetH, 74);
    img->removeSelf();
  }
}

// The sequence lasts 5000 ms over 51 entries, about 98.04 ms each. Sheet frame 1 fills 33 of those
// entries, so frame(), which counts entries, and the sheet frame being shown are different
// numbers.
TEST_F(Catalogue, StickerTwelveHoldsEachEntryFor5000Over51Ms) {
  cat_.initImageSheetMsg();
  auto sprite = std::dynamic_pointer_cast<eng::Sprite>(cat_.createImage("ani_paster12"));
  ASSERT_TRUE(sprite);
  EXPECT_FALSE(sprite->isPlaying());
  ASSERT_EQ(sprite->numFrames(), 51);
  ASSERT_EQ(sprite->sequences().size(), 1u);
  const auto& frames = sprite->sequences()[0].frames;
  EXPECT_EQ(std::count(frames.begin(), frames.end(), 1), 33);
  EXPECT_EQ(frames[11], 4);
  EXPECT_EQ(frames[12], 5);
  sprite->play();
  // Starts the sprite's clock at 0. The values passed to advance are points in time and not steps,
  // so they must keep growing through the loop.
  sprite->advance(0);
  const double entry = 5000.0 / 51;
  // Looks just before and just after the end of entry k. For k = 1 the sprite is still on entry 1
  // at 98.03 ms and on entry 2 at 98.05 ms.
  for (int k : {1, 11, 12, 30, 50}) {
    sprite->advance(k * entry - 0.01);
    EXPECT_EQ(sprite->frame(), k) << k;
    sprite->advance(k * entry + 0.01);
    EXPECT_EQ(sprite->frame(), k + 1) << k;
  }
  sprite->advance(5000 + 0.01);
  EXPECT_EQ(sprite->frame(), 1) << "it repeats for ever";
  EXPECT_TRUE(sprite->isPlaying());
  sprite->removeSelf();
}

// The time is that of the whole sequence, so sticker 5 with 600 ms and 4 frames shows each for 150
// ms. Each module must hold exactly one sequence, named after its key.
TEST_F(Catalogue, AnimatedStickersGetTheirSheetAndSequence) {
  cat_.initImageSheetMsg();
  struct Case {
    int n;
    int frames;
    double time;
  };
  for (Case c : {Case{5, 4, 600}, {7, 2, 300}, {9, 4, 400}, {13, 2, 400}}) {
    const std::string key = "ani_paster" + std::to_string(c.n);
    auto seqs = animationSequences("assets/images/drawUI/Animations/" + key);
    ASSERT_EQ(seqs.size(), 1u) << key;
    EXPECT_EQ(seqs.begin()->second.name, key);
    EXPECT_EQ(int(seqs.begin()->second.frames.size()), c.frames);
    EXPECT_DOUBLE_EQ(seqs.begin()->second.time, c.time);
    EXPECT_EQ(seqs.begin()->second.loopCount, 0);
  }
  const SheetLayout* seven = sheetLayoutModule("assets/images/drawUI/SpriteSheet/sheet_paster7");
  ASSERT_TRUE(seven);
  EXPECT_DOUBLE_EQ(seven->frames[1].xMin, 39);
  EXPECT_DOUBLE_EQ(seven->frames[1].width(), 34);
  EXPECT_DOUBLE_EQ(seven->frames[1].height(), 83);
  // getFrameIndex counts from 1 while the frames vector counts from 0, so index 2 is the frame
  // read as frames[1] above.
  EXPECT_EQ(seven->getFrameIndex("paster7_1"), 2);
  // A layout is found by its bare name as well as by a full path.
  EXPECT_EQ(sheetLayoutModule("sheet_paster12")->frames.size(), 5u);
  EXPECT_EQ(cat_.imageSheetHashtable.size(), 10u);
  EXPECT_EQ(cat_.imageSheetHashtable["sheet_paster10"].imageSheet->contentH, 439);
}

// The row asks for 20 x 10 although its file is 8 x 8, which shows that the held sheet takes its
// size from the row.
TEST_F(Catalogue, StartUpWarmsTheBrushesOffScreen) {
  writePicture("assets/t/held.png", 8, 8);
  ImageEntry init = row(ImageKind::Image2);
  init.path = "assets/t/";
  init.w = 20;
  init.h = 10;
  init.isInit = true;
  cat_.namePathHashtable["held"] = init;
  // The stage is shared between tests and may already hold objects, so new children are counted
  // from here.
  size_t before = eng::stage().numChildren();
  cat_.initImageSheetMsg();
  int brushes = 0;
  for (size_t i = before; i < eng::stage().numChildren(); ++i) {
    const auto& c = eng::stage().at(i);
    if (c->name == "brushMarker" || c->name == "brushColor" || c->name == "brushEraser") {
      EXPECT_DOUBLE_EQ(c->x, -200);
      ++brushes;
    }
  }
  EXPECT_EQ(brushes, 3);
  // Just the three brushes were added; the held picture is kept in initSheets and does not go on
  // the stage.
  EXPECT_EQ(eng::stage().numChildren(), before + 3);
  ASSERT_TRUE(cat_.initSheets.count("held"));
  EXPECT_DOUBLE_EQ(cat_.initSheets["held"]->contentW, 20);
  EXPECT_DOUBLE_EQ(cat_.initSheets["held"]->frames.at(0).height(), 10);
}

TEST_F(Catalogue, RowsTheCanvasAndKeypadReadAreFixed) {
  const std::string brushes = "assets/images/draw_images/";
  const std::string numbers = "assets/images/scene/parentUI/number/";
  struct Case {
    const char* key;
    // A reference to one of the two strings above, which must therefore outlive the table.
    const std::string& path;
    double w, h;
    // Empty means that the key has no sound. The comparison below then requires the row's id to be
    // empty as well, not zero.
    std::optional<int> sound;
  } cases[] = {
      {"brushColor", brushes, 32, 32, {}},  {"brushCrayon", brushes, 18, 18, {}},
      {"brushEraser", brushes, 16, 16, {}}, {"brushMarker", brushes, 16, 16, {}},
      {"calc_add", numbers, 24, 30, {}},    {"calc_equivalent", numbers, 24, 15, {}},
      {"calc_num1", numbers, 7, 25, 1},
  };
  // A new catalogue is read, so the rows the fixture adds to its own play no part.
  ImageCatalogue fresh;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(fresh.namePathHashtable.count(c.key));
    const ImageEntry& e = fresh.namePathHashtable.at(c.key);
    EXPECT_EQ(e.type, ImageKind::Image2);
    EXPECT_EQ(e.path, c.path);
    EXPECT_EQ(e.w, c.w);
    EXPECT_EQ(e.h, c.h);
    EXPECT_EQ(e.tiedAudioId, c.sound);
  }
  const ImageEntry& test = fresh.namePathHashtable.at("test");
  EXPECT_EQ(test.type, ImageKind::ShapeRect);
  // The shape row keeps its size in width and height, where the picture rows above use w and h.
  EXPECT_EQ(test.width, 30);
  EXPECT_EQ(test.height, 30);
  EXPECT_EQ(test.size, 6);
}

// A kind outside the known ones gives a null pointer. An unknown key, or a row whose file is
// missing, gives a visible object named after the key, so the caller still has something to show.
TEST_F(Catalogue, BadRowsNeverLeaveTheScreenWithoutAPicture) {
  cat_.namePathHashtable["weird"] = row(static_cast<ImageKind>(9));
  EXPECT_EQ(cat_.createImage("weird"), nullptr);
  auto unknown = cat_.createImage("no_such_key");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->name, "no_such_key");
  EXPECT_GT(unknown->contentBounds().width(), 0);
  ImageEntry lost = row(ImageKind::Image);
  lost.path = "assets/t/";
  cat_.namePathHashtable["lost"] = lost;
  auto missing = cat_.createImage("lost");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->name, "lost");
  EXPECT_GT(missing->contentBounds().width(), 0);
  // The temporary folder has no keypad pictures either, yet the object is made and keeps its sound
  // id. A row without a sound leaves the field out entirely.
  auto num = cat_.createImage("calc_num1");
  ASSERT_TRUE(num);
  EXPECT_EQ(num->fields.value("tiedAudioId", 0), 1);
  auto add = cat_.createImage("calc_add");
  EXPECT_FALSE(add->fields.contains("tiedAudioId"));
  // These four were made on the shared stage and are taken off again; the unknown kind made
  // nothing to remove.
  for (auto& o : {unknown, missing, num, add}) o->removeSelf();
}

}  // namespace
