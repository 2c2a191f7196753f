// The CPU brush: dab coverage, tint, the erasing blend and the paint mask.
#include "engine/display/snapshot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/mask.h"

namespace {

uint8_t alphaAt(const eng::PixelImage& img, int x, int y) {
  return static_cast<uint8_t>(img.rgba[size_t(y) * img.w + x] >> 24);
}
uint8_t channel(const eng::PixelImage& img, int x, int y, int k) {
  return reinterpret_cast<const uint8_t*>(&img.rgba[size_t(y) * img.w + x])[k];
}

// Expected coverage of a dab of radius r centred at canvas (cx, cy) at texel (x, y), one texel a
// unit.
double expectedCoverage(const eng::Snapshot& s, double cx, double cy, double r, double soft, int x,
                        int y) {
  double px = x + 0.5 - s.width / 2, py = y + 0.5 - s.height / 2;
  return eng::softDiscCoverage((px - (cx - r)) / (2 * r), (py - (cy - r)) / (2 * r), soft);
}

TEST(SoftDisc, CoverageFollowsTheCircleEffect) {
  // Softness 0.1: solid to radius 0.3 of the square, gone from 0.5, smooth in between.
  EXPECT_DOUBLE_EQ(eng::softDiscCoverage(0.5, 0.5, 0.1), 1.0);
  EXPECT_DOUBLE_EQ(eng::softDiscCoverage(0.5 + 0.3, 0.5, 0.1), 1.0);
  EXPECT_DOUBLE_EQ(eng::softDiscCoverage(0.5 + 0.5, 0.5, 0.1), 0.0);
  EXPECT_DOUBLE_EQ(eng::softDiscCoverage(0.5, 0.5 + 0.4, 0.1), 0.5);  // the midpoint of the ramp
  double x = (0.35 - 0.3) / 0.2;
  EXPECT_NEAR(eng::softDiscCoverage(0.5 + 0.35, 0.5, 0.1), 1 - (3 * x * x - 2 * x * x * x), 1e-12);
}

TEST(Snapshot, DabCoverageMatchesTheFormulaAtSeveralRadii) {
  for (double r : {4.5, 8.0, 16.0}) {
    SCOPED_TRACE(r);
    auto s = std::make_shared<eng::Snapshot>(64, 48, 1.0);
    auto dab = eng::newSoftDisc(&s->canvas(), 3, -2, r, 0.1);
    dab->setFillColor(1, 1, 1, 1);
    s->invalidate();
    EXPECT_EQ(s->canvas().numChildren(), 0u) << "dabs are discarded once drawn";
    const eng::PixelImage& img = *s->pixels;
    ASSERT_EQ(img.w, 64);
    ASSERT_EQ(img.h, 48);
    int inside = 0;
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x) {
        double t = expectedCoverage(*s, 3, -2, r, 0.1, x, y);
        ASSERT_NEAR(alphaAt(img, x, y), t * 255, 1.0) << x << "," << y;
        if (t > 0.99) ++inside;
      }
    // The solid core is a disc of radius 0.6 r.
    EXPECT_NEAR(inside, M_PI * (0.6 * r) * (0.6 * r), 0.5 * 2 * M_PI * 0.6 * r + 4);
  }
}

TEST(Snapshot, ScaledAndTurnedDabFollowsItsTransform) {
  auto s = std::make_shared<eng::Snapshot>(64, 64, 1.0);
  auto dab = eng::newSoftDisc(&s->canvas(), -5, 4, 8, 0.1);
  dab->xScale = 1.7;  // the eraser is drawn larger than its picture
  dab->yScale = 0.8;
  dab->rotation = 30;
  s->invalidate();
  eng::Affine toLocal = eng::Affine::trs(-5, 4, 30, 1.7, 0.8).inverse();
  int painted = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      eng::Point l = toLocal.apply({x + 0.5 - 32, y + 0.5 - 32});
      double t = eng::softDiscCoverage((l.x + 8) / 16, (l.y + 8) / 16, 0.1);
      ASSERT_NEAR(alphaAt(*s->pixels, x, y), t * 255, 1.0) << x << "," << y;
      painted += t > 0;
    }
  EXPECT_GT(painted, 100);
}

TEST(Snapshot, DabIsTintedAndItsOpacityScalesCoverage) {
  auto s = std::make_shared<eng::Snapshot>(40, 40, 2.0);  // two texels a unit
  auto dab = eng::newSoftDisc(&s->canvas(), 0, 0, 8, 0.1);
  dab->setFillColor(0.2f, 0.6f, 1.0f, 0.7f);
  dab->alpha = 0.5;
  s->invalidate();
  const eng::PixelImage& img = *s->pixels;
  ASSERT_EQ(img.w, 80);
  EXPECT_EQ(alphaAt(img, 40, 40), std::lround(255 * 0.35));
  EXPECT_EQ(channel(img, 40, 40, 0), std::lround(255 * 0.2));
  EXPECT_EQ(channel(img, 40, 40, 1), std::lround(255 * 0.6));
  EXPECT_EQ(channel(img, 40, 40, 2), 255);
  EXPECT_EQ(alphaAt(img, 40 + 17, 40), 0)
      << "nothing beyond the dab's radius (8 units = 16 texels)";
}

TEST(Snapshot, ErasingDabRemovesPaintByItsCoverage) {
  auto s = std::make_shared<eng::Snapshot>(64, 64, 1.0);
  eng::newRect(0, 0, 64, 64, &s->canvas())->setFillColor(1, 0, 0, 1);
  s->invalidate();
  const uint64_t before = s->pixels->version;
  auto eraser = eng::newSoftDisc(&s->canvas(), -4, 6, 12, 0.1);
  eraser->blend = eng::BlendMode::Erase;
  eraser->setFillColor(0, 0, 0, 0.5f);
  s->invalidate();
  EXPECT_GT(s->pixels->version, before);
  const eng::PixelImage& img = *s->pixels;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double t = expectedCoverage(*s, -4, 6, 12, 0.1, x, y);
      ASSERT_NEAR(alphaAt(img, x, y), 255 * (1 - 0.5 * t), 1.0) << x << "," << y;
      if (alphaAt(img, x, y) > 0) {
        ASSERT_EQ(channel(img, x, y, 0), 255) << "erasing keeps the colour";
      }
    }
  // A full-strength eraser clears its core completely.
  auto full = eng::newSoftDisc(&s->canvas(), -4, 6, 12, 0.1);
  full->blend = eng::BlendMode::Erase;
  s->invalidate();
  EXPECT_EQ(s->pixels->rgba[size_t(32 + 6) * 64 + 32 - 4], 0u);
}

TEST(Snapshot, PaintMaskHidesPaintOutsideAndKeepsItUnderneath) {
  auto s = std::make_shared<eng::Snapshot>(64, 32, 1.0);
  // Mask of 8 x 4 texels over 32 x 16 units: the left half light, the right half dark.
  eng::PixelImage grey;
  grey.w = 8;
  grey.h = 4;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) grey.rgba.push_back(x < 4 ? 0xffffffffu : 0xff000000u);
  auto mask = eng::maskFromPixels(grey, 32, 16);
  ASSERT_TRUE(mask);
  s->setPaintMask(mask, -8, 0, 1, 1);  // mask spans x -24..8, y -8..8 of the snapshot
  eng::newRect(0, 0, 64, 32, &s->canvas())->setFillColor(0, 1, 0, 1);
  s->invalidate();
  const eng::PixelImage& shown = *s->pixels;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      double lx = x + 0.5 - 32, ly = y + 0.5 - 16;
      // Light texels end at x -10, dark ones start at -6 (one mask texel is 4 units wide).
      bool outside = lx < -24 || ly < -8 || ly > 8 || lx > -6;
      if (outside) {
        ASSERT_EQ(alphaAt(shown, x, y), 0) << x << "," << y;
      }
      if (lx > -23 && lx < -10 && ly > -7 && ly < 7) {
        ASSERT_EQ(alphaAt(shown, x, y), 255) << x << "," << y;
      }
      ASSERT_EQ(alphaAt(s->paint(), x, y), 255);
    }
  EXPECT_TRUE(s->hitLocal({-16, 0}));
  EXPECT_FALSE(s->hitLocal({4, 0}));
  EXPECT_FALSE(s->hitLocal({28, 0}));
  s->setPaintMask(nullptr);
  EXPECT_EQ(alphaAt(*s->pixels, 60, 16), 255) << "removing the mask shows the painting again";
}

TEST(Snapshot, ClearMakesEverythingTransparent) {
  auto s = std::make_shared<eng::Snapshot>(16, 16, 1.0);
  eng::newRect(0, 0, 16, 16, &s->canvas());
  s->invalidate();
  ASSERT_EQ(alphaAt(*s->pixels, 8, 8), 255);
  s->clear();
  for (uint32_t px : s->pixels->rgba) ASSERT_EQ(px, 0u);
}

}  // namespace
