// A frame drawn with the renderer's economies (draws off the screen left out, opaque pictures
// unblended, the clear left out under an opaque backdrop, large pictures' clear tiles left out on
// the GPU) has the pixels of the frame drawn in full.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/media/picture.h"
#include "engine/render/draw.h"
#include "engine/render/render.h"
#include "engine/runtime/internal.h"
#include "engine/runtime/runtime.h"

namespace {

namespace fs = std::filesystem;

uint32_t rgba(int r, int g, int b, int a) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// Pictures whose alpha at (x, y) of a w x h picture is given; the colours run smoothly across the
// picture, as painted art does, so that a texel drawn from the wrong place shows while the GPU's
// rounding of a texture coordinate changes a pixel by a step at most.
void writePicture(const fs::path& file, int w, int h, const std::function<int(int, int)>& alpha) {
  eng::PixelImage img;
  img.w = w;
  img.h = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.rgba.push_back(rgba(x * 255 / w, y * 255 / h, (x + y) * 255 / (w + h), alpha(x, y)));
  ASSERT_TRUE(eng::savePixelsPNG(img, file.string()));
}

class FrameEconomy : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("grumbcar_economy_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A vignette: clear inside an ellipse, darkening towards the edges.
    writePicture(dir / "vignette.png", 480, 320, [](int x, int y) {
      double u = (x - 240) / 240.0, v = (y - 160) / 160.0, d = u * u + v * v;
      return d < 0.5 ? 0 : std::min(255, int((d - 0.5) * 300));
    });
    // A frame: a solid border, clear inside.
    writePicture(dir / "frame.png", 480, 320,
                 [](int x, int y) { return x < 24 || y < 20 || x >= 456 || y >= 300 ? 255 : 0; });
    // A solid picture.
    writePicture(dir / "solid.png", 300, 200, [](int, int) { return 255; });
    // A sprite: solid centre, see-through rim, clear corners.
    writePicture(dir / "sprite.png", 200, 200, [](int x, int y) {
      double d = std::hypot(x - 100, y - 100);
      return d < 60 ? 255 : d < 95 ? int(255 * (95 - d) / 35) : 0;
    });
    eng::RunOptions o;
    o.headless = true;
    o.windowW = 960;
    o.windowH = 640;
    o.softwareRenderer = GetParam();
    ASSERT_TRUE(eng::init(o));
  }
  void TearDown() override {
    eng::shutdown();
    fs::remove_all(dir);
  }
  std::shared_ptr<eng::Image> picture(const std::string& name, double x, double y, double w,
                                      double h, eng::Group& parent) {
    auto img = std::make_shared<eng::Image>();
    img->path = name;
    img->folder = dir.string();
    img->width = w;
    img->height = h;
    img->x = x;
    img->y = y;
    parent.insert(img);
    return img;
  }
  // The whole window as drawn now, with or without the economies.
  std::vector<uint32_t> shot(bool all) {
    eng::Renderer& r = *eng::rt().renderer;
    r.drawAll = all;
    eng::drawFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r.sdl, &w, &h);
    std::vector<uint32_t> px(size_t(w) * h);
    EXPECT_EQ(SDL_RenderReadPixels(r.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4), 0);
    eng::afterDrawFrame();
    r.drawAll = false;
    return px;
  }
  fs::path dir;
};

// The largest difference of one channel between two shots.
int largestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int most = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int k = 0; k < 32; k += 8)
      most = std::max(most, std::abs(int(a[i] >> k & 0xff) - int(b[i] >> k & 0xff)));
  return most;
}

TEST_P(FrameEconomy, ShotsMatchTheFrameDrawnInFull) {
  eng::setBackgroundColor({0.2f, 0.3f, 0.4f, 1});
  eng::Group& stage = eng::stage();
  // A far backdrop that stays, and a world that scrolls and zooms over it.
  auto backdrop = picture("solid.png", 240, 160, 480, 320, stage);
  auto world = eng::newGroup(&stage);
  // Sprites on and off the screen, turned, scaled, faded and tinted.
  for (int i = 0; i < 12; ++i) {
    auto s = picture("sprite.png", -300 + 90 * i, 120 + 20 * (i % 3), 150, 150, *world);
    s->rotation = 23 * i;
    s->xScale = 1 + 0.1 * (i % 4);
    if (i % 3 == 1) s->alpha = 0.6;
    if (i % 4 == 2) s->setFillColor(1, 0.5f, 0.8f);
  }
  auto turned = picture("solid.png", 300, 200, 120, 80, *world);
  turned->rotation = 17;
  picture("solid.png", 120, 230, 90, 60, *world)->alpha = 0.5;
  // A part of a sheet, drawn large and turned.
  auto part = picture("sprite.png", 330, 110, 170, 150, *world);
  part->frame = {15, 25, 185, 175};
  part->sheetW = part->sheetH = 200;
  part->rotation = -8;
  for (int i = 0; i < 6; ++i) eng::newRect(-200 + 150 * i, 40, 60, 30, world.get());
  auto clip = eng::newContainer(200, 120, world.get());
  clip->x = 150;
  clip->y = 90;
  picture("sprite.png", 60, 0, 220, 220, *clip);
  picture("vignette.png", 240, 160, 480, 320, stage);
  picture("frame.png", 240, 160, 480, 320, stage);
  const int tolerance = GetParam() ? 0 : 2;  // the GPU may round at a tile's seam

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"as built", [] {}},
      {"the world scrolled", [&] { world->x = -137.5; }},
      {"the world zoomed out", [&] { world->xScale = world->yScale = 0.6; }},
      {"the backdrop faded", [&] { backdrop->alpha = 0.7; }},
  };
  for (const Case& c : cases) {
    c.change();
    const std::vector<uint32_t> full = shot(true);
    const eng::Overdraw fullOver = eng::lastFrameOverdraw();
    const std::vector<uint32_t> lean = shot(false);
    const eng::Overdraw leanOver = eng::lastFrameOverdraw();
    EXPECT_LE(largestDifference(full, lean), tolerance) << c.what;
    // The clear goes under an opaque backdrop; on the GPU the clear tiles of the vignette and the
    // frame go too.
    if (backdrop->alpha == 1 || !GetParam()) {
      EXPECT_LT(leanOver.blended + leanOver.plain, fullOver.blended + fullOver.plain - 0.5)
          << c.what;
    }
    EXPECT_LT(leanOver.blended, fullOver.blended) << c.what;
  }
}

TEST_P(FrameEconomy, OverdrawCountsThePixelsEachDrawWrites) {
  eng::Group& stage = eng::stage();
  // The clear, then half the window blended and a quarter of it plain.
  auto half = eng::newRect(120, 160, 240, 320, &stage);
  half->setFillColor(1, 0, 0, 0.5f);
  picture("solid.png", 360, 80, 240, 160, stage);
  // Off the window: nothing.
  picture("solid.png", 900, 80, 240, 160, stage);
  shot(false);
  const eng::Overdraw o = eng::lastFrameOverdraw();
  EXPECT_NEAR(o.blended, 0.5, 0.01);
  EXPECT_NEAR(o.plain, 1.25, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Renderers, FrameEconomy, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "software" : "default"; });

}  // namespace
