// Nothing is cut off: no drawn texel touches the edge of its picture or of its sheet frame, except
// in the pictures made to run to their edges (backgrounds, strips, frames, masks, ground).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/media/picture.h"
#include "game/scene/helper/sticker_sheets.h"

namespace {

namespace fs = std::filesystem;

// Coverage above this counts as drawn; antialiasing fading out to the edge stays below it.
constexpr uint32_t kAlphaDrawn = 24;

// The pictures made to run to some of their edges, and those edges. Backdrops, strips, frames,
// the film grain and the masks cover their whole picture; props that stand on the ground or grow
// from the side of the screen run to that edge only.
const std::set<std::string> kAll = {"top", "bottom", "left", "right"};
const std::map<std::string, std::set<std::string>> kBleeding = {
    // backdrops and the ground strips that tile or span the screen
    {"loading_bkg", kAll},
    {"logo", kAll},
    {"icon", kAll},  // the logo, scaled
    {"draw_bkg", kAll},
    {"scene_bkg", kAll},
    {"scene_fast_bkg", kAll},
    {"scene_mid_bkg", kAll},
    {"scene_far_bkg", kAll},
    {"cover_floor", kAll},
    {"floor", kAll},
    {"cover_rope", kAll},
    // frames and bars that border the screen or a card
    {"play_frame", kAll},
    {"bkg_frame", kAll},
    {"pause_bar", kAll},
    {"item_frame", kAll},
    {"win_frame", kAll},
    {"calc_base", kAll},
    {"parents_board", kAll},
    // film grain, scratches and the vignette cover the screen
    {"screenSnow", kAll},
    {"line1", kAll},
    {"line2", kAll},
    {"line3", kAll},
    {"frontBlack", kAll},
    // the designer's fence runs on past the screen's left side; the lamp and the goal house stand
    // on the ground, the twig grows from the screen's right side, the pumpkin hangs from above
    {"fence", {"bottom", "left"}},
    {"lamp", {"bottom"}},
    {"cover_house", {"bottom"}},
    {"twig", {"right"}},
    {"pumpkin", {"top"}},
};

// Paint masks are black wherever paint may not go, so they cover their whole picture.
const std::string kMaskFolder = "assets/images/paint/mask/";

struct Frame {
  int x, y, w, h;  // logical units
};

// Frame geometry of every sheet picture; a picture without a row here is one frame.
std::map<std::string, std::vector<Frame>> sheetFrames() {
  std::map<std::string, std::vector<Frame>> sheets;
  for (int n = 5; n <= 14; ++n) {
    const std::string key = "sheet_paster" + std::to_string(n);
    const SheetLayout* layout = sheetLayoutModule("assets/images/drawUI/SpriteSheet/" + key);
    if (!layout) continue;
    std::vector<Frame>& frames = sheets["assets/images/drawUI/paster/" + key];
    for (const eng::Box& b : layout->frames)
      frames.push_back({int(b.xMin), int(b.yMin), int(b.width()), int(b.height())});
  }
  auto stacked = [](int w, int h, std::vector<int> ys) {
    std::vector<Frame> frames;
    for (int y : ys) frames.push_back({2, y, w, h});
    return frames;
  };
  const std::string sky = "assets/images/scene/playBkg/";
  sheets[sky + "sheet_bat1"] = stacked(40, 29, {2, 34, 65, 96});
  sheets[sky + "sheet_bat2"] = stacked(40, 29, {2, 34, 65, 96});
  sheets[sky + "sheet_bat3"] = stacked(39, 32, {2, 37, 71, 106});
  sheets[sky + "sheet_sorc"] = stacked(52, 44, {2, 49, 95, 141});
  return sheets;
}

// The edges a picture may run to.
std::set<std::string> allowedEdges(const std::string& rel) {
  if (rel.rfind(kMaskFolder, 0) == 0) return kAll;
  auto it = kBleeding.find(fs::path(rel).filename().string());
  return it == kBleeding.end() ? std::set<std::string>{} : it->second;
}

// The edges of the frame that carry a drawn texel, leaving out the allowed ones.
std::string touchedEdges(const eng::PixelImage& img, int x0, int y0, int w, int h,
                         const std::set<std::string>& allowed) {
  auto drawn = [&](int x, int y) { return (img.rgba[size_t(y) * img.w + x] >> 24) > kAlphaDrawn; };
  bool top = false, bottom = false, left = false, right = false;
  for (int x = x0; x < x0 + w; ++x) {
    top |= drawn(x, y0);
    bottom |= drawn(x, y0 + h - 1);
  }
  for (int y = y0; y < y0 + h; ++y) {
    left |= drawn(x0, y);
    right |= drawn(x0 + w - 1, y);
  }
  std::string out;
  for (auto [on, name] :
       {std::pair{top, "top"}, {bottom, "bottom"}, {left, "left"}, {right, "right"}})
    if (on && !allowed.count(name)) out += std::string(out.empty() ? "" : " ") + name;
  return out;
}

TEST(ArtEdges, NoDrawingTouchesTheEdgeOfItsPictureOrFrame) {
  const fs::path res = fs::path(GRUMBCAR_RES_DIR);
  const auto sheets = sheetFrames();
  size_t checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(res / "assets/images")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    std::string rel = fs::relative(entry.path(), res).replace_extension().string();
    int factor = 1;
    if (rel.size() > 3 && rel.compare(rel.size() - 3, 3, "-hd") == 0) {
      rel.resize(rel.size() - 3);
      factor = 2;
    }
    const std::set<std::string> allowed = allowedEdges(rel);
    if (allowed.size() == 4) continue;
    auto img = eng::loadPixels(entry.path().string());
    ASSERT_TRUE(img) << rel;
    std::vector<Frame> frames = {{0, 0, img->w / factor, img->h / factor}};
    if (auto it = sheets.find(rel); it != sheets.end()) frames = it->second;
    for (size_t i = 0; i < frames.size(); ++i) {
      const Frame& f = frames[i];
      std::string edges =
          touchedEdges(*img, f.x * factor, f.y * factor, f.w * factor, f.h * factor, allowed);
      if (!edges.empty())
        ADD_FAILURE() << rel << (factor == 2 ? "-hd" : "")
                      << (frames.size() > 1 ? " frame " + std::to_string(i + 1) : "")
                      << " touches its " << edges << " edge";
    }
    ++checked;
  }
  EXPECT_GT(checked, 100u);
}

}  // namespace
