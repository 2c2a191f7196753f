// Captures at device resolution, masked groups drawn through their mask, the photo library.
#include "engine/render/capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/display/mask.h"
#include "engine/display/snapshot.h"
#include "engine/display/sprite.h"
#include "engine/input/touch.h"
#include "engine/media/picture.h"
#include "engine/render/draw.h"
#include "engine/render/render.h"
#include "engine/runtime/internal.h"
#include "engine/runtime/runtime.h"

namespace {

// Pixels are packed with alpha in the top byte, so the shift alone isolates it. There is no bounds
// check: x and y must lie inside the image.
uint8_t alphaAt(const eng::PixelImage& img, int x, int y) {
  return static_cast<uint8_t>(img.rgba[size_t(y) * img.w + x] >> 24);
}
// Reads the pixel by its bytes in memory: k is 0 for red, 1 for green, 2 for blue and 3 for alpha.
// This agrees with the shift in alphaAt on a little-endian machine, where 0xff0000ff is opaque
// red.
uint8_t channel(const eng::PixelImage& img, int x, int y, int k) {
  return reinterpret_cast<const uint8_t*>(&img.rgba[size_t(y) * img.w + x])[k];
}

// A grey picture: light left half, dark right half.
std::shared_ptr<eng::Mask> halfMask(double w, double h) {
  // Both halves are opaque and differ in colour alone. The 16 texels are stretched over w units,
  // so the change from light to dark falls at the mask's centre: for w = 40, light covers -20 to
  // 0.
  eng::PixelImage grey;
  grey.w = 16;
  grey.h = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) grey.rgba.push_back(x < 8 ? 0xffffffffu : 0xff000000u);
  return eng::maskFromPixels(grey, w, h);
}

// Runs each test on a fresh headless engine, once per renderer, and shuts it down afterwards.
class Capture : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    eng::RunOptions o;
    o.headless = true;
    o.windowW = 960;
    o.windowH = 640;
    o.softwareRenderer = GetParam();
    ASSERT_TRUE(eng::init(o));
    // The pixel positions in the tests are worked out at two pixels a unit, so another scale must
    // stop the test here instead of failing later in confusing ways.
    ASSERT_DOUBLE_EQ(eng::metrics().scale, 2);
  }
  void TearDown() override { eng::shutdown(); }
};

// Rectangles are placed by their centres, so the two span x 90 to 110 and 110 to 130, 40 by 10
// units together. Pixel 10 is then 5 units in, at x 95 in the red one, and pixel 70 is at x 125 in
// the blue one.
TEST_P(Capture, GroupIsCapturedAtDevicePixels) {
  auto g = eng::newGroup(&eng::stage());
  eng::newRect(100, 60, 20, 10, g.get())->setFillColor(1, 0, 0, 1);
  eng::newRect(120, 60, 20, 10, g.get())->setFillColor(0, 0, 1, 1);
  auto px = eng::capturePixels(*g);
  ASSERT_TRUE(px);
  EXPECT_EQ(px->w, 80);  // 40 units wide at two pixels a unit
  EXPECT_EQ(px->h, 20);
  EXPECT_EQ(alphaAt(*px, 10, 10), 255);
  EXPECT_EQ(channel(*px, 10, 10, 0), 255);
  EXPECT_EQ(channel(*px, 70, 10, 2), 255);
  EXPECT_EQ(channel(*px, 70, 10, 0), 0);

  // The image object is measured in units while its pixels stay at device size, and it stands
  // where the group was: 110 is the middle of 90 to 130.
  auto img = eng::captureImage(*g);
  ASSERT_TRUE(img);
  EXPECT_DOUBLE_EQ(img->width, 40);
  EXPECT_DOUBLE_EQ(img->x, 110);
  EXPECT_EQ(img->pixels->w, 80);

  // The process id in the name keeps test processes running side by side out of each other's
  // files.
  auto dir =
      std::filesystem::temp_directory_path() / ("grumbcar_capture_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(eng::saveToPNG(*g, (dir / "g.png").string()));
  int w = 0, h = 0;
  ASSERT_TRUE(eng::pictureSize((dir / "g.png").string(), &w, &h));
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 20);

  // Points the photo library into the temporary folder so that no picture lands in the user's own.
  // The variable is unset before the first ASSERT that follows, as a failing ASSERT leaves the
  // test at once.
  setenv("XDG_PICTURES_DIR", dir.string().c_str(), 1);
  EXPECT_EQ(eng::photoLibraryFolder(), (dir / "Grumbcar").string());
  std::string first = eng::saveToPhotoLibrary(*px);
  // The same picture is saved again straight away: the second save must find a new name and leave
  // the first file in place.
  std::string second = eng::saveToPhotoLibrary(*px);
  unsetenv("XDG_PICTURES_DIR");
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
  EXPECT_EQ(std::filesystem::path(first).parent_path(), dir / "Grumbcar");
  // Searching backwards from position 0 can match at the start only, so this is a test of the
  // name's prefix.
  EXPECT_EQ(std::filesystem::path(first).filename().string().rfind("Grumbcar 20", 0), 0u);
  std::filesystem::remove_all(dir);
}

// The mask hides pixels but does not shrink the capture, which stays 80 wide for the 40-unit
// rectangle. Pixel 10 is x -15 of the group, on the light side, and pixel 70 is x +15, on the dark
// side.
TEST_P(Capture, MaskedGroupShowsOnlyItsLightPart) {
  auto holder = eng::newGroup(&eng::stage());
  auto g = eng::newGroup(holder.get());
  g->x = 200;
  g->y = 150;
  g->mask = halfMask(40, 40);  // light from x -20 to 0 of the group, dark from 0 to 20
  eng::newRect(0, 0, 40, 40, g.get())->setFillColor(0, 1, 0, 1);
  eng::newCircle(0, 0, 4, g.get())->setFillColor(0, 1, 0, 1);  // not only snapshots in here
  auto px = eng::capturePixels(*holder);
  ASSERT_TRUE(px);
  ASSERT_EQ(px->w, 80);
  for (int y = 4; y < 76; y += 8) {
    EXPECT_EQ(alphaAt(*px, 10, y), 255) << y;
    EXPECT_EQ(channel(*px, 10, y, 1), 255) << y;
    EXPECT_EQ(alphaAt(*px, 70, y), 0) << y;
  }
}

// The mask is stretched to 80 by 80 units, more than the 60 by 40 snapshot, so the snapshot's
// right half is hidden by the mask's dark part and not by the mask's edge. At two pixels a unit
// the capture is 120 wide, with the group's origin at pixel 60.
TEST_P(Capture, MaskedSnapshotShowsNothingOutsideTheMask) {
  auto holder = eng::newGroup(&eng::stage());
  auto g = eng::newGroup(holder.get());
  g->x = 240;
  g->y = 160;
  g->mask = halfMask(40, 40);
  g->maskScaleX = 2;  // light from x -40 to 0
  g->maskScaleY = 2;
  auto snap = eng::newSnapshot(60, 40, g.get());
  eng::newRect(0, 0, 60, 40, &snap->canvas())->setFillColor(1, 1, 0, 1);
  snap->invalidate();
  auto px = eng::capturePixels(*holder);
  ASSERT_TRUE(px);
  ASSERT_EQ(px->w, 120);
  for (int y = 2; y < 80; y += 6) {
    EXPECT_EQ(alphaAt(*px, 20, y), 255) << y;  // x -20 of the group: light
    EXPECT_EQ(alphaAt(*px, 100, y), 0) << y;   // x +20: dark
  }
  // The same column that came out transparent in the capture: masking must not write into the
  // snapshot's own painting.
  EXPECT_EQ(alphaAt(snap->paint(), 100, 40), 255) << "the painting under the mask is kept";
}

// Guards against the mask being applied twice when a snapshot is drawn by a different path than
// its neighbours. Weighed once, an opaque centre gets alpha 128; weighed twice it would get about
// 128 * 128 / 255 = 64, far outside the tolerance of 1.
TEST_P(Capture, GreyMaskWeighsASnapshotOnceWhateverSharesItsGroup) {
  auto holder = eng::newGroup(&eng::stage());
  auto g = eng::newGroup(holder.get());
  g->x = 240;
  g->y = 160;
  eng::PixelImage grey;
  grey.w = 4;
  grey.h = 4;
  const uint32_t level = 0x80;
  // Multiplying by 0x010101 copies the level into red, green and blue, giving an even grey of
  // 0x808080.
  grey.rgba.assign(16, 0xff000000u | level * 0x010101u);
  g->mask = eng::maskFromPixels(grey, 40, 40);
  auto snap = eng::newSnapshot(40, 40, g.get());
  eng::newRect(0, 0, 40, 40, &snap->canvas())->setFillColor(1, 0, 0, 1);
  snap->invalidate();
  // The snapshot's centre lies at pixel (40, 40) of every capture of the holder.
  auto centreAlpha = [&] {
    auto px = eng::capturePixels(*holder);
    // A failed capture gives -1, which no expected level is near, so it shows up as a failed check
    // and not as a null dereference.
    return px ? int(alphaAt(*px, 40, 40)) : -1;
  };
  EXPECT_NEAR(centreAlpha(), int(level), 1) << "snapshot alone";
  // Spans 16 to 20 on both axes: inside the snapshot's box, so the capture keeps its size and
  // pixel (40, 40) stays the centre, yet clear of the centre itself.
  auto beside = eng::newRect(18, 18, 4, 4, g.get());
  EXPECT_NEAR(centreAlpha(), int(level), 1) << "with another child in the group";
  beside->removeSelf();
  EXPECT_NEAR(centreAlpha(), int(level), 1) << "alone again";
  // A quarter turn of a square leaves its box as it was, so the centre is still at the same pixel.
  snap->rotation = 90;
  EXPECT_NEAR(centreAlpha(), int(level), 1) << "turned";
}

// Frames count from 1. The sheet is asked for as sheet.png in units, 20 by 10, while the file on
// disk holds 40 by 20 pixels, so this also covers the choice of the -hd file and the scaling of
// the frame boxes.
TEST_P(Capture, SpriteDrawsTheFrameItShows) {
  auto dir =
      std::filesystem::temp_directory_path() / ("grumbcar_sprite_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // A sheet of two 10 x 10 frames side by side, red then blue, in its -hd variant only.
  eng::PixelImage sheet;
  sheet.w = 40;
  sheet.h = 20;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) sheet.rgba.push_back(x < 20 ? 0xff0000ffu : 0xffff0000u);
  ASSERT_TRUE(eng::savePixelsPNG(sheet, (dir / "sheet-hd.png").string()));
  eng::setFolderPath(eng::Folder::Resource, dir.string());
  auto holder = eng::newGroup(&eng::stage());
  auto s = eng::newSprite(
      eng::newImageSheet("sheet.png", 20, 10,
                         {eng::frameBox(0, 0, 10, 10), eng::frameBox(10, 0, 10, 10)}),
      {{"blink", {1, 2}, 200, 0}}, holder.get());
  s->x = 50;
  s->y = 50;
  auto px = eng::capturePixels(*holder);
  ASSERT_TRUE(px);
  ASSERT_EQ(px->w, 20);
  EXPECT_EQ(channel(*px, 10, 10, 0), 255);
  EXPECT_EQ(channel(*px, 10, 10, 2), 0);
  s->setFrame(2);
  px = eng::capturePixels(*holder);
  ASSERT_TRUE(px);
  EXPECT_EQ(channel(*px, 10, 10, 0), 0);
  EXPECT_EQ(channel(*px, 10, 10, 2), 255);
  // Played, it is moved on by the frame loop.
  s->setFrame(1);
  // Starts from the red frame again, so that reaching frame 2 can come from the frame steps alone.
  s->play();
  for (int i = 0; i < 7; ++i) eng::stepFrame();
  EXPECT_EQ(s->frame(), 2);
  std::filesystem::remove_all(dir);
}

// The rectangle covers both points, so only the mask can tell them apart: 190 is x -10 of the
// group, in the light, and 210 is x +10, in the dark. With maskHitTest off the dark side takes
// touches too.
TEST_P(Capture, TouchesPassOnlyWhereTheMaskIsLight) {
  auto g = eng::newGroup(&eng::stage());
  g->x = 200;
  g->y = 150;
  g->mask = halfMask(40, 40);
  auto r = eng::newRect(0, 0, 40, 40, g.get());
  auto hits = [&](double x) {
    for (eng::DisplayObject* o : eng::hitTest(eng::stage(), {x, 150}))
      if (o == r.get()) return true;
    return false;
  };
  EXPECT_TRUE(hits(190));
  EXPECT_FALSE(hits(210));
  g->maskHitTest = false;
  EXPECT_TRUE(hits(210));
}

// A grey ramp from dark at the left to light at the right, lighter towards the bottom.
std::shared_ptr<eng::Mask> rampMask(double w, double h) {
  eng::PixelImage grey;
  grey.w = 24;
  grey.h = 12;
  for (int y = 0; y < grey.h; ++y)
    for (int x = 0; x < grey.w; ++x) {
      // The clamp matters at the bottom right, where 23 * 11 + 11 * 3 = 286: above 255 the
      // multiplication on the next line would carry from one colour byte into the next.
      uint32_t l = std::min(255, x * 11 + y * 3);
      grey.rgba.push_back(0xff000000u | l * 0x010101u);
    }
  return eng::maskFromPixels(grey, w, h);
}

// The largest difference of alpha, and of colour where both are mostly opaque (colours of faint
// texels come back from blending too coarsely to compare). Each pixel is matched with the best of
// its neighbours, as a pixel whose centre lies on an edge may fall to either side of it.
int largestDifference(const eng::PixelImage& a, const eng::PixelImage& b) {
  // Points at the four bytes of a pixel, red first and alpha last; the callers below keep x and y
  // inside the image.
  auto at = [](const eng::PixelImage& img, int x, int y) {
    return reinterpret_cast<const uint8_t*>(&img.rgba[size_t(y) * img.w + x]);
  };
  auto difference = [](const uint8_t* pa, const uint8_t* pb) {
    int d = std::abs(int(pa[3]) - int(pb[3]));
    if (pa[3] >= 128 && pb[3] >= 128)
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(pa[k]) - int(pb[k])));
    return d;
  };
  int worst = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      // Starts at the worst value, so a pixel of a with no counterpart in b, even among the
      // neighbours, counts as fully different.
      int best = 255;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= b.w || ny >= b.h) continue;
          int d = difference(at(a, x, y), at(b, nx, ny));
          // A neighbour's match costs one extra, so a result of 0 means that each pixel matched at
          // its own place, while an edge shifted by one pixel gives 1.
          best = std::min(best, dx == 0 && dy == 0 ? d : d + 1);
        }
      worst = std::max(worst, best);
    }
  return worst;
}

// The window's pixels over a content box, as the frame loop draws them.
std::shared_ptr<eng::PixelImage> onScreen(eng::Box content) {
  eng::drawFrame();
  const double s = eng::metrics().scale;
  // Turns units into window pixels: scaled, then moved by the offset of the content within the
  // window. The casts drop fractions, so boxes on whole units suit best.
  SDL_Rect rc{int(content.xMin * s + eng::metrics().offsetX),
              int(content.yMin * s + eng::metrics().offsetY), int(content.width() * s),
              int(content.height() * s)};
  auto px = std::make_shared<eng::PixelImage>();
  px->w = rc.w;
  px->h = rc.h;
  px->rgba.resize(size_t(rc.w) * rc.h);
  // The pixels are read between drawFrame and afterDrawFrame, since SDL does not promise to keep a
  // frame's content once it has been presented. RGBA32 puts red first in memory, as channel
  // expects, and a row is four bytes a pixel.
  bool ok = SDL_RenderReadPixels(eng::rt().renderer->sdl, &rc, SDL_PIXELFORMAT_RGBA32,
                                 px->rgba.data(), rc.w * 4) == 0;
  // Runs whether or not the read succeeded, so the frame is always finished. After a failed read
  // the caller gets null and has to check for it.
  eng::afterDrawFrame();
  return ok ? px : nullptr;
}

// Draws the same scene with masks worked out on the CPU and on the GPU, both as a capture and on
// the window, and allows a difference of 3 for rounding. The ramp mask, rotation, fading and
// half-transparent fill make partial alphas meet.
TEST_P(Capture, MaskOnTheGpuGivesTheCpuPixels) {
  eng::Renderer& r = *eng::rt().renderer;
  if (!eng::supportsCustomBlend(r)) GTEST_SKIP() << "this renderer masks on the CPU only";
  eng::setBackgroundColor({0.2f, 0.6f, 0.4f, 1});
  auto holder = eng::newGroup(&eng::stage());
  auto g = eng::newGroup(holder.get());
  g->x = 200;
  g->y = 150;
  g->rotation = 20;
  g->alpha = 0.7;
  g->mask = rampMask(60, 40);
  g->maskX = 6;
  g->maskScaleY = 1.5;  // parts of the group lie outside the mask's picture
  auto body = eng::newRect(0, 0, 70, 50, g.get());
  body->setFillColor(0.9f, 0.4f, 0.1f, 0.8f);
  body->strokeWidth = 3;
  eng::newCircle(10, -5, 12, g.get())->setFillColor(0.1f, 0.3f, 1, 1);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes add up: each case starts from the state the one before it left, so their order is
  // part of the test.
  const Case cases[] = {
      {"as built", [] {}},
      {"a child moved", [&] { g->at(1)->x = -15; }},
      {"the mask moved", [&] { g->maskY = -8; }},
      {"the group turned and faded", [&] { g->rotation = -35, g->alpha = 0.4; }},
  };
  // 120 units square round the group's place at (200, 150), roomy enough for the 70 by 50
  // rectangle at either rotation.
  const eng::Box around{140, 90, 260, 210};
  for (const Case& c : cases) {
    c.change();
    r.cpuMasks = true;
    auto cpu = eng::capturePixels(*holder);
    auto cpuScreen = onScreen(around);
    r.cpuMasks = false;
    auto gpu = eng::capturePixels(*holder);
    // The result is dropped on purpose: the first frame makes the masked drawing, and the next
    // one, which is compared, shows the drawing that was kept.
    onScreen(around);  // drawn once, then kept
    auto gpuScreen = onScreen(around);
    ASSERT_TRUE(cpu && gpu && cpuScreen && gpuScreen) << c.what;
    ASSERT_EQ(cpu->w, gpu->w);
    ASSERT_EQ(cpu->h, gpu->h);
    EXPECT_LE(largestDifference(*cpu, *gpu), 3) << c.what;
    EXPECT_LE(largestDifference(*cpuScreen, *gpuScreen), 3) << c.what;
  }
}

// The masked drawing may be reused between frames but must be renewed when a child moves or
// changes colour. The red square first spans x 185 to 195 on the stage, so 193 is red; moved to
// -16 it spans 179 to 189, which leaves 193 and takes in 184.
TEST_P(Capture, MaskedGroupThatChangesIsDrawnAgain) {
  auto g = eng::newGroup(&eng::stage());
  g->x = 200;
  g->y = 150;
  g->mask = halfMask(40, 40);  // light from x -20 to 0
  auto rc = eng::newRect(-10, 0, 10, 10, g.get());
  rc->setFillColor(1, 0, 0, 1);
  eng::newRect(0, 0, 40, 40, g.get())->setFillColor(0, 0, 0, 0);  // keeps the group's box still
  auto redAt = [&](double x) {
    // Two units across make 4 by 4 pixels, so pixel (2, 2) lies just at x, away from the rim of
    // the box read.
    auto px = onScreen({x - 1, 149, x + 1, 151});
    return px && channel(*px, 2, 2, 0) > 200 && channel(*px, 2, 2, 1) < 50;
  };
  EXPECT_TRUE(redAt(193));
  EXPECT_TRUE(redAt(193)) << "kept from the last frame";
  rc->x = -16;
  EXPECT_FALSE(redAt(193)) << "the drawing kept from the last frame is stale";
  EXPECT_TRUE(redAt(184));
  rc->setFillColor(0, 1, 0, 1);
  EXPECT_FALSE(redAt(184));
  g->maskX = -30;  // light now from x -50 to -30
  EXPECT_FALSE(redAt(186));
}

// Compares a frame that redraws just the changed area with one that redraws the whole group. The
// rectangles are 30 wide and 15 apart, so each overlaps its neighbours, and a partial redraw has
// to restore those as well, in the right order.
TEST_P(Capture, MaskedGroupDrawnAgainOnlyWhereAChildChangedGivesTheWholeDrawing) {
  eng::Renderer& r = *eng::rt().renderer;
  if (!eng::supportsCustomBlend(r)) GTEST_SKIP() << "this renderer masks on the CPU only";
  auto g = eng::newGroup(&eng::stage());
  g->x = 240;
  g->y = 160;
  g->mask = rampMask(200, 120);
  std::vector<eng::ObjectPtr> kids;
  for (int k = 0; k < 12; ++k) {
    auto rc = eng::newRect(-80 + 15 * k, -30 + 5 * (k % 4), 30, 24, g.get());
    rc->setFillColor(k / 12.0f, 0.4f, 1 - k / 12.0f, 0.8f);
    rc->strokeWidth = 2;
    rc->rotation = 11 * k;
    kids.push_back(rc);
  }
  kids.push_back(eng::newCircle(30, 10, 18, g.get()));
  const eng::Box around{130, 90, 350, 230};
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a child moved", [&] { kids[3]->x += 7; }},
      {"a child turned", [&] { kids[5]->rotation += 30; }},
      {"a child hid", [&] { kids[8]->isVisible = false; }},
      {"a child showed again and another moved",
       [&] {
         kids[8]->isVisible = true;
         kids[12]->y -= 12;
       }},
      {"a child was recoloured", [&] { kids[0]->setFillColor(1, 1, 0, 1); }},
  };
  // Makes the complete drawing first, so that the first case has something kept to redraw in part.
  ASSERT_TRUE(onScreen(around));
  for (const Case& c : cases) {
    c.change();
    auto part = onScreen(around);
    // The partial result has to be read before this: emptying the recorded area discards what the
    // next frame could build on. The entry is looked up by the group's address.
    r.masked[g.get()].area = {0, 0, 0, 0};  // the next frame draws the whole group again
    auto whole = onScreen(around);
    ASSERT_TRUE(part && whole) << c.what;
    // No tolerance here, unlike CPU against GPU: both frames come from the same renderer, so the
    // pixels have to agree in place.
    EXPECT_EQ(largestDifference(*part, *whole), 0) << c.what;
  }
}

// Draws a frame after each dab, so that the uploads happen one by one and a missed or misplaced
// one would leave the shown picture behind the snapshot's own pixels.
TEST_P(Capture, SnapshotUploadsFollowEveryDab) {
  auto holder = eng::newGroup(&eng::stage());
  auto snap = eng::newSnapshot(100, 60, holder.get());
  snap->x = 240;
  snap->y = 160;
  // The last spot repeats the first, so a half-transparent dab also lands on paint that was
  // uploaded before.
  const double spots[][2] = {{-30, -10}, {25, 15}, {0, 0}, {-30, -10}};
  for (const auto& p : spots) {
    eng::newSoftDisc(&snap->canvas(), p[0], p[1], 6)->setFillColor(0.2f, 0.8f, 0.3f, 0.6f);
    snap->invalidate();
    eng::renderFrame();  // one box uploaded a frame
  }
  auto px = eng::capturePixels(*holder);
  ASSERT_TRUE(px);
  ASSERT_EQ(px->w, snap->pixels->w);
  ASSERT_EQ(px->h, snap->pixels->h);
  EXPECT_LE(largestDifference(*px, *snap->pixels), 2);
  snap->clear();
  px = eng::capturePixels(*holder);
  ASSERT_TRUE(px);
  // At two pixels a unit, pixel (40, 40) of the 200 by 120 capture is x -30, y -10: the centre of
  // the spot dabbed twice, so any paint left after clearing would show here.
  EXPECT_EQ(alphaAt(*px, 40, 40), 0);
}

// Runs the suite with the software renderer and with the default one; the tests that need custom
// blending skip themselves where it is not supported.
INSTANTIATE_TEST_SUITE_P(Renderers, Capture, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "software" : "default"; });

}  // namespace
