// Generated interface pictures: every key the screens name has a row and its files, the -hd twin
// is exactly twice the size, stretched pictures keep their shape, multiply pictures stay black.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/media/picture.h"
#include "game/scene/helper/image_rows.h"
#include "game/scene/helper/sound_list.h"
#include "game/scene/helper/table_list.h"

namespace {

namespace fs = std::filesystem;

// The keys the start-up, designer, driving, overlay, level select, ambient and menu screens ask
// the catalogue for.
std::vector<std::string> screenKeys() {
  std::vector<std::string> keys = {
      // start-up and loading cover
      "loading_bkg", "loading", "logo",
      // designer
      "brushColor", "brushCrayon", "brushEraser", "brushMarker", "draw_bkg", "fence", "lamp",
      "twig", "item_frame", "size_item", "skeleton", "floor", "draw_home", "draw_home1",
      "draw_next", "draw_next1", "control_scale_big", "control_scale_small", "control_rota",
      "control_delete", "eraser", "pen_on",
      // driving: backdrop, goal house, frame, buttons
      "scene_fast_bkg", "scene_mid_bkg", "scene_far_bkg", "moon", "cover_house", "play_frame",
      "pause_pause", "closeMusic1", "closeMusic2", "turn", "horn",
      // result overlays
      "win_frame", "win_home", "win_restart", "win_next", "star_frame", "stars", "fail_death",
      "fail_replay", "pause_bar", "pause_replay", "pause_home", "pause_resume",
      // level select
      "scene_bkg", "bkg_frame", "pumpkin", "tombstone", "level_star_frame", "level_star",
      "select_lock", "dot_white", "dot_black",
      // film grain
      "screenSnow", "line1", "line2", "line3", "frontBlack",
      // home
      "cover_rope", "cover_title", "cover_floor", "cover_start", "cover_gallery", "cover_parent",
      "test",
      // template picker and gallery
      "free_frame", "scene_home", "gallery_trash", "gallery_delete", "gallery_camera", "item_trash",
      "item_camera",
      // parental gate
      "calc_base", "delete", "calc_equivalent", "calc_add", "calc_numBase"};
  for (int i = 1; i <= 13; ++i) keys.push_back("pen" + std::to_string(i));
  for (int i = 1; i <= 9; ++i) keys.push_back("calc_num" + std::to_string(i));
  for (int i = 1; i <= 6; ++i) keys.push_back("coloured" + std::to_string(i));
  return keys;
}

fs::path resFile(const ImageEntry& row, const std::string& key, const std::string& suffix) {
  return fs::path(GRUMBCAR_RES_DIR) / (row.path + key + suffix + ".png");
}

bool isFileKind(const ImageEntry& row) {
  return row.type == ImageKind::Image || row.type == ImageKind::Image2;
}

TEST(InterfaceArt, EveryScreenKeyHasARow) {
  auto rows = uiImageRows();
  for (const std::string& key : screenKeys()) EXPECT_TRUE(rows.count(key)) << key;
}

TEST(InterfaceArt, CatalogueHoldsBothHalvesWithoutClashes) {
  auto ui = uiImageRows();
  auto vehicles = vehicleImageRows();
  auto all = imageRows();
  for (const auto& [key, row] : vehicles)
    EXPECT_FALSE(ui.count(key)) << key << " is in both halves";
  EXPECT_EQ(all.size(), ui.size() + vehicles.size());
  for (const char* key : {"cover_start", "screenSnow", "wheel1", "icon_paster14"}) {
    EXPECT_TRUE(all.count(key)) << key;
  }
  EXPECT_EQ(all.at("cover_start").path, ui.at("cover_start").path);
}

TEST(InterfaceArt, FixedRowsKeepTheirKindFolderAndSize) {
  struct Fixed {
    const char* key;
    const char* path;
    double w, h;
  };
  const Fixed fixed[] = {
      {"brushColor", "assets/images/draw_images/", 32, 32},
      {"brushCrayon", "assets/images/draw_images/", 18, 18},
      {"brushEraser", "assets/images/draw_images/", 16, 16},
      {"brushMarker", "assets/images/draw_images/", 16, 16},
      {"calc_add", "assets/images/scene/parentUI/number/", 24, 30},
      {"calc_equivalent", "assets/images/scene/parentUI/number/", 24, 15},
      {"calc_num1", "assets/images/scene/parentUI/number/", 7, 25},
  };
  auto rows = uiImageRows();
  for (const Fixed& f : fixed) {
    ASSERT_TRUE(rows.count(f.key)) << f.key;
    const ImageEntry& row = rows.at(f.key);
    EXPECT_EQ(row.type, ImageKind::Image2) << f.key;
    EXPECT_EQ(row.path, f.path) << f.key;
    EXPECT_EQ(row.w.value_or(0), f.w) << f.key;
    EXPECT_EQ(row.h.value_or(0), f.h) << f.key;
  }
  EXPECT_EQ(rows.at("calc_num1").tiedAudioId, 1);
  const ImageEntry& test = rows.at("test");
  EXPECT_EQ(test.type, ImageKind::ShapeRect);
  EXPECT_EQ(test.width, 30);
  EXPECT_EQ(test.height, 30);
  EXPECT_EQ(test.size, 6);
}

TEST(InterfaceArt, FolderRowsEndWithASlash) {
  for (const auto& [key, row] : uiImageRows()) {
    if (!isFileKind(row)) continue;
    ASSERT_FALSE(row.path.empty()) << key;
    EXPECT_EQ(row.path.back(), '/') << key;
  }
}

TEST(InterfaceArt, TiedSoundsAreSoundsOfTheGame) {
  for (const auto& [key, row] : uiImageRows()) {
    if (row.tiedAudioId) {
      EXPECT_TRUE(SoundCatalogue(nullptr).soundList.count(*row.tiedAudioId)) << key;
    }
  }
}

TEST(InterfaceArt, EveryPictureHasBothVariantsTheHdOneTwiceAsLarge) {
  for (const auto& [key, row] : uiImageRows()) {
    if (!isFileKind(row)) continue;
    int w = 0, h = 0, hw = 0, hh = 0;
    ASSERT_TRUE(eng::pictureSize(resFile(row, key, "").string(), &w, &h)) << key;
    ASSERT_TRUE(eng::pictureSize(resFile(row, key, "-hd").string(), &hw, &hh)) << key;
    EXPECT_GT(w, 0) << key;
    EXPECT_EQ(hw, 2 * w) << key;
    EXPECT_EQ(hh, 2 * h) << key;
  }
}

TEST(InterfaceArt, StretchedPicturesHaveTheShapeOfTheirRow) {
  for (const auto& [key, row] : uiImageRows()) {
    if (row.type != ImageKind::Image2) continue;
    int w = 0, h = 0;
    ASSERT_TRUE(eng::pictureSize(resFile(row, key, "-hd").string(), &w, &h)) << key;
    double fileAspect = double(w) / h, rowAspect = *row.w / *row.h;
    EXPECT_NEAR(fileAspect, rowAspect, rowAspect / std::min(w, h)) << key;
  }
}

TEST(InterfaceArt, PicturesAreNotEmpty) {
  for (const auto& [key, row] : uiImageRows()) {
    if (!isFileKind(row)) continue;
    auto px = eng::loadPixels(resFile(row, key, "").string());
    ASSERT_TRUE(px) << key;
    size_t covered = 0;
    for (uint32_t p : px->rgba) covered += (p >> 24) > 0;
    EXPECT_GT(covered, px->rgba.size() / 100) << key;
  }
}

// The cover's hill and the drive's hill strips stand at their own width from the screen's
// centre, so each spans the visible width of a 20:9 phone without showing its ends.
TEST(InterfaceArt, GroundPicturesSpanTheWidestPhones) {
  const double widest = 320.0 * 20 / 9;
  auto rows = uiImageRows();
  for (const char* key : {"cover_floor", "scene_far_bkg", "scene_mid_bkg"}) {
    int w = 0, h = 0;
    ASSERT_TRUE(eng::pictureSize(resFile(rows.at(key), key, "").string(), &w, &h)) << key;
    EXPECT_GE(w, widest) << key;
  }
  // The template picker's ground is shown at 1.2 times its size.
  int w = 0, h = 0;
  ASSERT_TRUE(eng::pictureSize(resFile(rows.at("scene_bkg"), "scene_bkg", "").string(), &w, &h));
  EXPECT_GE(1.2 * w, widest);
  EXPECT_GE(1.2 * h, 320);
}

// Multiply blending scales what lies beneath by colour + 1 - coverage (the grain is drawn at half
// opacity): a texel's grey colour never above its coverage keeps that scale within 1 +- half the
// coverage, and a colour above it would flare. The grain lightens in specks; the vignette only
// darkens.
TEST(InterfaceArt, MultiplyPicturesStayWithinTheirCoverage) {
  auto rows = uiImageRows();
  for (const char* key : {"screenSnow", "frontBlack"}) {
    for (const char* suffix : {"", "-hd"}) {
      SCOPED_TRACE(std::string(key) + suffix);
      auto px = eng::loadPixels(resFile(rows.at(key), key, suffix).string());
      ASSERT_TRUE(px);
      bool lightens = false, covered = false;
      for (uint32_t p : px->rgba) {
        const int a = int(p >> 24), r = int(p & 0xFF), g = int((p >> 8) & 0xFF),
                  b = int((p >> 16) & 0xFF);
        ASSERT_TRUE(r == g && g == b) << "a grey texel";
        ASSERT_LE(r, a + 2);
        lightens |= r > 0;
        covered |= a > 0;
      }
      EXPECT_TRUE(covered);
      EXPECT_EQ(lightens, std::string(key) == "screenSnow");
    }
  }
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Drawing again gives the very same bytes, so every build ships the same pictures.
TEST(InterfaceArt, GeneratorRedrawsTheSameBytes) {
  fs::path out = fs::temp_directory_path() / ("grumbcar_art_redraw_" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::path gen = fs::path(GRUMBCAR_BIN_DIR) / "tools/art/art_gen";
  ASSERT_TRUE(fs::exists(gen));
  std::string cmd =
      gen.string() + " " + out.string() + " " + (out / "sheet.png").string() + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const auto& [key, row] : uiImageRows()) {
    if (!isFileKind(row)) continue;
    for (const char* suffix : {"", "-hd"}) {
      std::string rel = row.path + key + suffix + ".png";
      EXPECT_EQ(readAll(out / rel), readAll(fs::path(GRUMBCAR_RES_DIR) / rel)) << rel;
    }
  }
  // The car parts, masks, frames and sheets that have no row of their own redraw alike too.
  size_t redrawn = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file() || entry.path() == out / "sheet.png") continue;
    const fs::path rel = fs::relative(entry.path(), out);
    EXPECT_EQ(readAll(entry.path()), readAll(fs::path(GRUMBCAR_RES_DIR) / rel)) << rel;
    ++redrawn;
  }
  EXPECT_GT(redrawn, 0u);
  fs::remove_all(out);
}

// Brush dabs are tinted with the pen colour, so they are white, round and soft at the rim.
TEST(InterfaceArt, BrushDabsAreWhiteDiscsFadingOutwards) {
  auto rows = uiImageRows();
  for (const char* key : {"brushColor", "brushCrayon", "brushEraser", "brushMarker"}) {
    auto px = eng::loadPixels(resFile(rows.at(key), key, "-hd").string());
    ASSERT_TRUE(px) << key;
    auto at = [&](int x, int y) { return px->rgba[size_t(y) * px->w + x]; };
    uint32_t centre = at(px->w / 2, px->h / 2);
    EXPECT_GT(centre >> 24, 200u) << key;
    EXPECT_EQ(centre & 0x00FFFFFFu, 0x00FFFFFFu) << key;
    EXPECT_EQ(at(0, 0) >> 24, 0u) << key;
    EXPECT_LT(at(px->w / 2, 1) >> 24, centre >> 24) << key;
  }
}

// A crayon is the colour its pen paints: the colour most of the picture shows is the brush's
// (the black one a shade lighter, so its edge still shows).
TEST(InterfaceArt, EachCrayonShowsThePaintOfItsPen) {
  auto rows = uiImageRows();
  for (const ButtonBarRow& pen : pencilList()) {
    if (pen.defaultImage == "eraser") continue;
    for (const char* suffix : {"", "-hd"}) {
      SCOPED_TRACE(pen.defaultImage + suffix);
      ASSERT_TRUE(rows.count(pen.defaultImage));
      auto px =
          eng::loadPixels(resFile(rows.at(pen.defaultImage), pen.defaultImage, suffix).string());
      ASSERT_TRUE(px);
      std::map<uint32_t, int> counts;
      for (uint32_t p : px->rgba)
        if ((p >> 24) == 0xFF) ++counts[p & 0x00FFFFFFu];
      ASSERT_FALSE(counts.empty());
      uint32_t common = 0;
      int best = 0;
      for (const auto& [rgb, n] : counts)
        if (n > best) best = n, common = rgb;
      const int got[3] = {int(common & 0xFF), int((common >> 8) & 0xFF),
                          int((common >> 16) & 0xFF)};
      const float want[3] = {pen.color.r, pen.color.g, pen.color.b};
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c] * 255, 40) << "channel " << c;
    }
  }
}

}  // namespace
