// The generated car parts line up the way the designer, the road and the catalogue use them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/mask.h"
#include "engine/media/outline.h"
#include "engine/media/picture.h"
#include "engine/media/polygon.h"
#include "game/scene/helper/image_rows.h"
#include "game/scene/helper/sticker_sheets.h"
#include "game/scene/helper/table_list.h"

namespace {

// Loads the generated pictures at normal and double size and compares their alpha, their sizes and
// their catalogue rows with the numbers the game works with. The checks think in logical units,
// and the helpers multiply by a variant's factor to reach texels, so one set of expectations
// serves both sizes. Alpha 128 and up counts as solid. load gives null for an absent file, so a
// test asserts its pointers before it reads them. The template tests tie together the pictures of
// one template number; the later ones cover stickers, creatures, catalogue rows and wheels.
const std::string kRes = GRUMBCAR_RES_DIR;
constexpr double kCanvasW = 460, kCanvasH = 270;
constexpr double kWheelRadius = 40;  // a 40-unit wheel picture shown twice its size

// factor is texels per logical unit: logical x = 20 is texel 20 in the plain picture and texel 40
// in the "-hd" one.
struct Variant {
  std::string suffix;
  double factor;
};
const Variant kVariants[] = {{"", 1}, {"-hd", 2}};

std::string file(const std::string& path, const Variant& v) {
  return kRes + "/" + eng::withSuffix(path, v.suffix);
}

// A missing file gives null and no failure here, so the calling test reports it under its own
// trace.
std::shared_ptr<eng::PixelImage> load(const std::string& path, const Variant& v) {
  std::string f = file(path, v);
  if (!std::filesystem::exists(f)) return nullptr;
  return eng::loadPixels(f);
}

int alphaAt(const eng::PixelImage& img, int x, int y) {
  // Outside the picture reads as clear. The searches below rely on it: a wheel centred on the
  // guide's lower edge scans rows past the last one.
  if (x < 0 || y < 0 || x >= img.w || y >= img.h) return 0;
  return static_cast<int>(img.rgba[size_t(y) * img.w + x] >> 24);
}
// floor keeps points just off the left or upper edge outside: -0.5 gives -1, where a plain cast
// would give 0 and read a real texel.
bool opaqueAt(const eng::PixelImage& img, double lx, double ly, double f) {
  return alphaAt(img, static_cast<int>(std::floor(lx * f)), static_cast<int>(std::floor(ly * f))) >=
         128;
}
// Whether an opaque texel lies within `r` logical units of a logical point.
bool opaqueNear(const eng::PixelImage& img, double lx, double ly, double r, double f) {
  // The circle's bounding square in texels, rounded outward so that no candidate is lost: lx =
  // 100, r = 6, f = 2 scans x from 188 to 212.
  int x0 = static_cast<int>(std::floor((lx - r) * f)),
      x1 = static_cast<int>(std::ceil((lx + r) * f));
  int y0 = static_cast<int>(std::floor((ly - r) * f)),
      y1 = static_cast<int>(std::ceil((ly + r) * f));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Measured from the texel's centre and in logical units, so r means the same distance in
      // both variants.
      double dx = (x + 0.5) / f - lx, dy = (y + 0.5) / f - ly;
      if (dx * dx + dy * dy <= r * r && alphaAt(img, x, y) >= 128) return true;
    }
  return false;
}

// The outline polygon in logical units, every edge divided into steps of about one unit.
std::vector<eng::Point> denseOutline(const std::vector<double>& pts, double f) {
  std::vector<eng::Point> out;
  // pts is flat, x then y, in texels; dividing by f gives logical units.
  size_t n = pts.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    eng::Point a{pts[2 * i] / f, pts[2 * i + 1] / f};
    // The modulo leads from the last point back to the first, which closes the outline.
    eng::Point b{pts[2 * ((i + 1) % n)] / f, pts[2 * ((i + 1) % n) + 1] / f};
    // At least one step, so an edge between coinciding points still gives its start. An edge 2.5
    // units long gets three steps.
    int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y))));
    // The end point is left out because the next edge begins with it.
    for (int s = 0; s < steps; ++s)
      out.push_back({a.x + (b.x - a.x) * s / steps, a.y + (b.y - a.y) * s / steps});
  }
  return out;
}

// The head part group of the designer with template k's mask placed on it.
std::shared_ptr<eng::Group> maskedHead(int k, const Variant& v) {
  // Templates count from 1 and the list from 0: template 1 uses row 0.
  const TrainItem& row = trainList()[k - 1];
  std::string path = "assets/images/paint/mask/" + row.tiedName + "_m.png";
  auto img = load(path, v);
  if (!img) return nullptr;
  auto g = eng::newGroup();
  // Dividing the texel size by the factor gives the mask the same logical size in both variants,
  // so one scale suits either.
  g->mask = eng::maskFromPixels(*img, img->w / v.factor, img->h / v.factor);
  // The guide is exactly the canvas size, so its scale ratio is 1.
  g->maskScaleX = g->maskScaleY = 0.9425 * row.maskScale;
  g->maskX = row.offsetX;
  g->maskY = row.offsetY;
  return g;
}

// Mask coverage at a canvas point. The group's coordinates start at the canvas centre, so (230,
// 135) becomes (0, 0).
double coverage(const eng::Group& head, double gx, double gy) {
  return eng::maskCoverageLocal(head, {gx - kCanvasW / 2, gy - kCanvasH / 2});
}

// The parameter is the template number, counted from 1.
class Template : public ::testing::TestWithParam<int> {};

TEST_P(Template, GuideSketchFrameAndMaskLineUp) {
  const int k = GetParam();
  const std::string g = "g" + std::to_string(k);
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(g + v.suffix);
    auto guide = load("assets/images/paint/guide/" + g + ".png", v);
    auto sketch = load("assets/images/paint/sketch/" + g + ".png", v);
    auto frame = load("assets/images/paint/frame/" + g + "_l.png", v);
    auto head = maskedHead(k, v);
    ASSERT_TRUE(guide && sketch && frame && head);
    ASSERT_EQ(guide->w, kCanvasW * v.factor);
    ASSERT_EQ(guide->h, kCanvasH * v.factor);
    // Equal sizes make one texel index mean the same place in both pictures, which the comparison
    // below needs.
    ASSERT_EQ(sketch->w, guide->w);
    ASSERT_EQ(sketch->h, guide->h);
    ASSERT_EQ(frame->w, guide->w);
    ASSERT_EQ(frame->h, guide->h);

    // The traced sketch is the guide's silhouette.
    int differ = 0;
    // Compares solid with clear at alpha 128; colours do not count.
    for (size_t i = 0; i < guide->rgba.size(); ++i)
      differ += ((guide->rgba[i] >> 24) >= 128) != ((sketch->rgba[i] >> 24) >= 128);
    EXPECT_EQ(differ, 0);

    // Every point of the traced outline gets paint and is drawn over by the frame.
    auto outline = eng::traceOutline(*sketch, 8);
    // Six numbers are three points, the least a polygon has. Without this an empty outline would
    // leave both counters at zero and pass.
    ASSERT_GE(outline.size(), 6u);
    int unpainted = 0, unframed = 0;
    for (const eng::Point& p : denseOutline(outline, v.factor)) {
      unpainted += coverage(*head, p.x, p.y) < 0.5;
      // The frame's line may lie up to 6 units to the side of the traced edge.
      unframed += !opaqueNear(*frame, p.x, p.y, 6, v.factor);
    }
    EXPECT_EQ(unpainted, 0);
    EXPECT_EQ(unframed, 0);

    // Paint shows on the car and nowhere well away from it.
    int paintOff = 0, paintOut = 0;
    // Samples every 4 units, 115 points across and 67 down.
    for (double y = 2; y < kCanvasH; y += 4)
      for (double x = 2; x < kCanvasW; x += 4) {
        // On the car the coverage must reach one half; more than 10 units away from it, it may be
        // at most a tenth. The band between is left unchecked, which gives the mask's edge some
        // room.
        double c = coverage(*head, x, y);
        if (opaqueAt(*guide, x, y, v.factor))
          paintOff += c < 0.5;
        else if (!opaqueNear(*guide, x, y, 10, v.factor))
          paintOut += c > 0.1;
      }
    EXPECT_EQ(paintOff, 0);
    EXPECT_EQ(paintOut, 0);

    // Each wheel, centred on the guide's lower edge, just touches its arch.
    const TrainItem& row = trainList()[k - 1];
    // Positive offsets push the wheels outward from 0.32 of the canvas width on either side of the
    // centre. With offset 0 the left one sits at 230 - 460 * 0.32 = 82.8.
    for (double r : {-(0.32 + row.w1OffsetX), 0.32 + row.w2OffsetX}) {
      double wx = kCanvasW / 2 + kCanvasW * r, wy = kCanvasH;
      // The arch must begin between 34 and 48 units from the hub: nothing solid within 34,
      // something solid within 48.
      EXPECT_FALSE(opaqueNear(*guide, wx, wy, kWheelRadius - 6, v.factor)) << "wheel at " << r;
      EXPECT_TRUE(opaqueNear(*guide, wx, wy, kWheelRadius + 8, v.factor)) << "wheel at " << r;
    }
  }
}

// Template k's finished model "t" + (k - 1) shows the same car as its guide.
TEST_P(Template, ModelShowsTheTemplatesCar) {
  const int k = GetParam();
  // Must come before the next line, which would read row -1 for template 1.
  if (k == 1) GTEST_SKIP() << "free drawing has no model";
  // For template 2 this is row 0, one row before the one maskedHead takes its mask from.
  const std::string model = trainList()[k - 2].name;
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(model + v.suffix);
    auto thumb = load("assets/images/paint/model/" + model + ".png", v);
    auto guide = load("assets/images/paint/guide/g" + std::to_string(k) + ".png", v);
    ASSERT_TRUE(thumb && guide);
    ASSERT_EQ(thumb->w, 92 * v.factor);
    ASSERT_EQ(thumb->h, 54 * v.factor);
    // Within a thick outline and its light edge, the model covers the guide's silhouette and
    // nothing more. The model is drawn a little inside its picture, about its centre.
    const double fit = 0.95, scale = kCanvasW / 92 / fit, slack = 13;
    int extra = 0, missing = 0, solid = 0;
    for (int y = 0; y < thumb->h; ++y)
      for (int x = 0; x < thumb->w; ++x) {
        // Maps a thumbnail texel's centre to the canvas: one thumbnail unit is 460 / 92 / 0.95,
        // about 5.26 canvas units. The last plain column, x = 91, lands near 469.5, past the
        // canvas, where the guide reads as clear.
        double gx = kCanvasW / 2 + ((x + 0.5) / v.factor - 46) * scale,
               gy = kCanvasH / 2 + ((y + 0.5) / v.factor - 27) * scale;
        bool t = alphaAt(*thumb, x, y) >= 128;
        solid += t;
        // The slack works one way: a solid model texel may lie up to 13 units off the guide, but a
        // clear one counts as missing wherever the guide is solid.
        if (t && !opaqueNear(*guide, gx, gy, slack, v.factor)) ++extra;
        if (!t && opaqueAt(*guide, gx, gy, v.factor)) ++missing;
      }
    // A nearly blank thumbnail fails here. A plain one has 92 * 54 = 4968 texels, so at least 1657
    // must be solid, and with that few the limits below let 16 strays of each sort pass.
    ASSERT_GT(solid, thumb->w * thumb->h / 3);
    EXPECT_LE(extra, solid / 100);
    EXPECT_LE(missing, solid / 100);
  }
}

// Range leaves out its end, so templates 1 to 12 run.
INSTANTIATE_TEST_SUITE_P(AllTemplates, Template, ::testing::Range(1, 13));

// Free drawing leaves the child most of the canvas, more than any car template does.
TEST(FreeDrawing, GuideCoversMostOfTheCanvas) {
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.suffix);
    // share[k - 1] is the solid part of template k's guide; share[0] is free drawing.
    std::vector<double> share;
    for (int k = 1; k <= 12; ++k) {
      auto guide = load("assets/images/paint/guide/g" + std::to_string(k) + ".png", v);
      ASSERT_TRUE(guide) << k;
      size_t solid = 0;
      for (uint32_t p : guide->rgba) solid += (p >> 24) >= 128;
      // The cast comes before the division; whole-number division would give 0 for a guide with
      // any clear texel.
      share.push_back(double(solid) / guide->rgba.size());
    }
    EXPECT_GT(share[0], 0.75);
    for (int k = 2; k <= 12; ++k) EXPECT_GT(share[0], share[k - 1]) << "template " << k;
  }
}

// The road traces a sticker's picture (or its sheet's first frame) into a polygon and triangulates
// it: the polygon must build and cover nearly all of the sticker, not one stray piece of it.
void expectStickerShape(const eng::PixelImage& img, eng::Box frame, const std::string& what) {
  auto poly = eng::Polygon::fromFlat(eng::traceOutline(img, 8, frame));
  // Returns from this helper alone, so the caller goes on to its next sticker.
  ASSERT_TRUE(poly.has_value()) << what;
  EXPECT_FALSE(poly->triangulate().empty()) << what;
  int x0 = 0, y0 = 0, x1 = img.w, y1 = img.h;
  // An empty frame stands for the whole picture; the single stickers pass one.
  if (!frame.empty()) {
    x0 = int(frame.xMin), y0 = int(frame.yMin), x1 = int(frame.xMax), y1 = int(frame.yMax);
  }
  int opaque = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) opaque += alphaAt(img, x, y) >= 128;
  // Polygon area and texel count share a unit: for 1000 solid texels the area must lie between 850
  // and 1250. A stray speck falls below that, and an outline around much empty space goes above
  // it.
  EXPECT_GT(poly->area(), 0.85 * opaque) << what;
  EXPECT_LT(poly->area(), 1.25 * opaque) << what;
}

// Stickers 1 to 4 are single pictures; 5 to 14 are sheets, of which the first frame is traced.
TEST(Stickers, EveryStickerTracesToOneSolidShape) {
  for (const Variant& v : kVariants) {
    for (int i = 1; i <= 4; ++i) {
      const std::string key = "paster" + std::to_string(i);
      auto img = load("assets/images/drawUI/paster/" + key + ".png", v);
      ASSERT_TRUE(img) << key;
      expectStickerShape(*img, {}, key + v.suffix);
    }
    for (int n = 5; n <= 14; ++n) {
      const std::string key = "sheet_paster" + std::to_string(n);
      const SheetLayout* layout = sheetLayoutModule("assets/images/drawUI/SpriteSheet/" + key);
      auto img = load("assets/images/drawUI/paster/" + key + ".png", v);
      ASSERT_TRUE(layout && img) << key;
      // Layout boxes are in logical units and the traced frame is in texels, hence the factor.
      const eng::Box& b = layout->frames.front();
      expectStickerShape(
          *img, {b.xMin * v.factor, b.yMin * v.factor, b.xMax * v.factor, b.yMax * v.factor},
          key + v.suffix);
    }
  }
}

TEST(StickerSheets, PicturesHaveTheirLayoutsSizeAndEveryFrameMoves) {
  for (int n = 5; n <= 14; ++n) {
    const std::string key = "sheet_paster" + std::to_string(n);
    const SheetLayout* layout = sheetLayoutModule("assets/images/drawUI/SpriteSheet/" + key);
    ASSERT_NE(layout, nullptr) << key;
    for (const Variant& v : kVariants) {
      SCOPED_TRACE(key + v.suffix);
      auto img = load("assets/images/drawUI/paster/" + key + ".png", v);
      ASSERT_TRUE(img);
      EXPECT_EQ(img->w, layout->sheetContentWidth * v.factor);
      EXPECT_EQ(img->h, layout->sheetContentHeight * v.factor);
      std::vector<std::vector<uint32_t>> frames;
      for (const eng::Box& b : layout->frames) {
        // These bounds must hold before the copy below, which indexes the texels directly.
        ASSERT_GE(b.xMin, 0);
        ASSERT_GE(b.yMin, 0);
        ASSERT_LE(b.xMax, layout->sheetContentWidth);
        ASSERT_LE(b.yMax, layout->sheetContentHeight);
        eng::Box tex{b.xMin * v.factor, b.yMin * v.factor, b.xMax * v.factor, b.yMax * v.factor};
        EXPECT_GE(eng::traceOutline(*img, 8, tex).size(), 6u);
        // The frame's texels row by row, so comparing two of these vectors compares two pictures,
        // their texel count included.
        std::vector<uint32_t> px;
        for (int y = int(tex.yMin); y < int(tex.yMax); ++y)
          for (int x = int(tex.xMin); x < int(tex.xMax); ++x)
            px.push_back(img->rgba[size_t(y) * img->w + x]);
        frames.push_back(std::move(px));
      }
      // The poses differ, so the sticker moves; nothing is drawn between the frames.
      for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i], frames[i - 1]) << "frame " << i + 1;
      for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x) {
          // Boxes are half-open: a texel on a box's far edge is already outside it.
          bool inFrame = false;
          for (const eng::Box& b : layout->frames)
            inFrame |= x >= b.xMin * v.factor && x < b.xMax * v.factor && y >= b.yMin * v.factor &&
                       y < b.yMax * v.factor;
          if (!inFrame) {
            // ASSERT stops at the first stray texel, where EXPECT would print a message for each.
            ASSERT_EQ(alphaAt(*img, x, y), 0) << "texel " << x << "," << y;
          }
        }
    }
  }
}

TEST(Creatures, SheetsHaveTheirSizesAndFourPoses) {
  // Logical units throughout: w and h are the sheet's size, fw and fh one pose's, and ys holds the
  // poses' upper edges. The poses share the left edge 2.
  struct Sheet {
    std::string name;
    int w, h, fw, fh;
    std::vector<int> ys;
  };
  const std::vector<Sheet> sheets{{"bat1", 43, 126, 40, 29, {2, 34, 65, 96}},
                                  {"bat2", 43, 126, 40, 29, {2, 34, 65, 96}},
                                  {"bat3", 42, 139, 39, 32, {2, 37, 71, 106}},
                                  {"sorc", 55, 186, 52, 44, {2, 49, 95, 141}}};
  for (const Sheet& s : sheets)
    for (const Variant& v : kVariants) {
      SCOPED_TRACE(s.name + v.suffix);
      auto img = load("assets/images/scene/playBkg/sheet_" + s.name + ".png", v);
      ASSERT_TRUE(img);
      EXPECT_EQ(img->w, s.w * v.factor);
      EXPECT_EQ(img->h, s.h * v.factor);
      for (int y0 : s.ys) {
        ASSERT_LE(2 + s.fw, s.w);
        ASSERT_LE(y0 + s.fh, s.h);
        int opaque = 0;
        for (int y = int(y0 * v.factor); y < int((y0 + s.fh) * v.factor); ++y)
          for (int x = int(2 * v.factor); x < int((2 + s.fw) * v.factor); ++x)
            opaque += alphaAt(*img, x, y) >= 128;
        // More than a tenth of the pose must be solid: for a 40 x 29 bat that is over 116 texels
        // in the plain picture and over 464 in the double one.
        EXPECT_GT(opaque, s.fw * s.fh * v.factor * v.factor / 10) << "pose at " << y0;
      }
    }
}

TEST(VehicleRows, EveryCarPartHasItsRowAndBothFiles) {
  const auto rows = vehicleImageRows();
  // from and to are both included. folder is compared for still pictures; the animated family
  // finds its picture through the sheet name.
  struct Family {
    std::string prefix;
    int from, to;
    ImageKind kind;
    std::string folder;
  };
  const std::vector<Family> families{
      {"wheel", 1, 8, ImageKind::Image, "assets/images/drawUI/wheel/"},
      {"icon_wheel", 1, 8, ImageKind::Image, "assets/images/drawUI/icon/"},
      {"paster", 1, 4, ImageKind::Image, "assets/images/drawUI/paster/"},
      {"icon_paster", 1, 14, ImageKind::Image, "assets/images/drawUI/icon/"},
      {"ani_paster", 5, 14, ImageKind::AnimationSprite, ""},
      {"g", 1, 12, ImageKind::Image, "assets/images/paint/guide/"},
      {"t", 1, 12, ImageKind::Image, "assets/images/paint/model/"},
  };
  for (const Family& fam : families)
    for (int i = fam.from; i <= fam.to; ++i) {
      const std::string key = fam.prefix + std::to_string(i);
      auto it = rows.find(key);
      // The iterator is read next, so a missing key has to end the test here.
      ASSERT_NE(it, rows.end()) << key;
      const ImageEntry& e = it->second;
      EXPECT_EQ(e.type, fam.kind) << key;
      // Guides and models are left out of this sound check; the models' sound is checked in the
      // next test.
      bool picked = fam.prefix != "g" && fam.prefix != "t";
      if (picked) {
        EXPECT_EQ(e.tiedAudioId, std::optional<int>(13)) << key;
      }
      std::string picture = e.path + key + ".png";
      if (fam.kind == ImageKind::AnimationSprite) {
        EXPECT_EQ(e.sheetName, "sheet_paster" + std::to_string(i));
        EXPECT_EQ(e.sequencePath, "assets/images/drawUI/Animations/");
        EXPECT_FALSE(animationSequences(e.sequencePath + key).empty()) << key;
        picture = "assets/images/drawUI/paster/" + e.sheetName + ".png";
      } else {
        EXPECT_EQ(e.path, fam.folder) << key;
      }
      for (const Variant& v : kVariants)
        EXPECT_TRUE(std::filesystem::exists(file(picture, v))) << picture << v.suffix;
    }
}

// A picker cell sounds the tied sound of its second picture: the free-drawing picture or the
// thumbnail of its template, so every cell taps alike.
TEST(VehicleRows, EveryPickerCellSoundsATap) {
  const auto rows = imageRows();
  std::vector<std::string> faces{"free_frame"};
  // Starts at 2 because template 1 has no model; free_frame takes its place.
  for (int k = 2; k <= 12; ++k) faces.push_back(trainList()[k - 2].name);
  for (const std::string& key : faces) {
    auto it = rows.find(key);
    ASSERT_NE(it, rows.end()) << key;
    EXPECT_EQ(it->second.tiedAudioId, std::optional<int>(1)) << key;
  }
}

// The road shows a wheel picture at a quarter of its designer size (80 -> 20).
TEST(VehicleRows, WheelsAreFortyUnitsAndRound) {
  for (int i = 1; i <= 8; ++i)
    for (const Variant& v : kVariants) {
      auto img = load("assets/images/drawUI/wheel/wheel" + std::to_string(i) + ".png", v);
      ASSERT_TRUE(img) << i;
      EXPECT_EQ(img->w, 40 * v.factor);
      EXPECT_EQ(img->h, 40 * v.factor);
      // Round: the centre and the rim's middle are solid, the corners empty.
      EXPECT_TRUE(opaqueAt(*img, 20, 20, v.factor));
      EXPECT_TRUE(opaqueAt(*img, 20, 2, v.factor));
      // (2, 2) is about 25.5 units from the centre (20, 20), past the 20-unit radius, while (20,
      // 2) is 18 away and inside it.
      EXPECT_FALSE(opaqueAt(*img, 2, 2, v.factor));
    }
}

}  // namespace
