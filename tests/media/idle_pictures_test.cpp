// Resource pictures that no frame draws any more are let go beyond a small allowance, and come
// back as they were when they are shown again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/media/picture.h"
#include "engine/render/draw.h"
#include "engine/runtime/internal.h"
#include "engine/runtime/runtime.h"

namespace fs = std::filesystem;

namespace {

size_t idleBytes(const eng::Renderer& r) {
  size_t n = 0;
  for (const auto& [file, t] : r.files) {
    if (t.t.tex && t.drawnFrame + 1 != r.frame) n += size_t(t.t.w) * t.t.h * 4;
  }
  return n;
}

uint32_t pixelAt(int x, int y) {
  eng::drawFrame();
  uint32_t px = 0;
  SDL_Rect rc{x, y, 1, 1};
  SDL_RenderReadPixels(eng::rt().renderer->sdl, &rc, SDL_PIXELFORMAT_RGBA32, &px, 4);
  eng::afterDrawFrame();
  return px;
}

}  // namespace

TEST(IdlePictures, OnlyAFewMegabytesOfUndrawnPicturesStayAndAPictureShownAgainIsDrawnRight) {
  const fs::path dir = fs::temp_directory_path() / ("grumbcar_idle_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  eng::RunOptions o;
  o.headless = true;
  o.softwareRenderer = true;
  o.windowW = 480;
  o.windowH = 320;
  o.resourceDir = dir.string();
  ASSERT_TRUE(eng::init(o));
  // Twelve pictures of a megabyte each, each its own colour.
  std::vector<std::shared_ptr<eng::Image>> shown;
  for (int i = 0; i < 12; ++i) {
    eng::PixelImage img;
    img.w = img.h = 512;
    img.rgba.assign(size_t(img.w) * img.h, 0xff000000u | uint32_t(20 * i + 10));
    const std::string file = "p" + std::to_string(i) + ".png";
    ASSERT_TRUE(eng::savePixelsPNG(img, (dir / file).string()));
    shown.push_back(eng::newImageRect(file, 480, 320, &eng::stage()));
    shown.back()->x = 240;
    shown.back()->y = 160;
  }
  eng::Renderer& r = *eng::rt().renderer;
  EXPECT_EQ(pixelAt(240, 160) & 0xff, 20u * 11 + 10) << "the last picture is on top";
  EXPECT_EQ(r.files.size(), 12u);
  for (auto& p : shown) p->isVisible = false;
  pixelAt(0, 0);
  EXPECT_LE(idleBytes(r), r.idleResourceBytes);
  EXPECT_LT(r.files.size(), 12u);
  // The first picture was let go first; shown again, it is read again.
  shown[0]->isVisible = true;
  EXPECT_EQ(pixelAt(240, 160) & 0xff, 10u);
  shown[0]->isVisible = false;
  shown[11]->isVisible = true;
  EXPECT_EQ(pixelAt(240, 160) & 0xff, 20u * 11 + 10);
  eng::shutdown();
  fs::remove_all(dir);
}
