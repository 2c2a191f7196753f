// Picture variants and PNG round trips.
#include "engine/media/picture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path =
        std::filesystem::temp_directory_path() / ("grumbcar_picture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

eng::PixelImage solid(int w, int h, uint32_t px) {
  eng::PixelImage img;
  img.w = w;
  img.h = h;
  img.rgba.assign(size_t(w) * h, px);
  return img;
}

TEST(Picture, SuffixGoesBeforeTheExtension) {
  EXPECT_EQ(eng::withSuffix("assets/images/a.b/x.png", "-hd"), "assets/images/a.b/x-hd.png");
  EXPECT_EQ(eng::withSuffix("assets/x", "-ipadhd"), "assets/x-ipadhd");
  EXPECT_EQ(eng::withSuffix("assets/x.png", ""), "assets/x.png");
}

TEST(Picture, VariantFallsBackToTheNextFileThatExists) {
  TempDir dir;
  const std::string folder = dir.path.string();
  ASSERT_TRUE(eng::savePixelsPNG(solid(4, 4, 0xffffffffu), folder + "/a.png"));
  ASSERT_TRUE(eng::savePixelsPNG(solid(8, 8, 0xffffffffu), folder + "/a-hd.png"));
  ASSERT_TRUE(eng::savePixelsPNG(solid(4, 4, 0xffffffffu), folder + "/b.png"));
  struct Case {
    const char* file;
    const char* suffix;
    double factor;
    const char* wantSuffix;
    double wantFactor;
  };
  const Case cases[] = {
      {"a.png", "", 1, "", 1},
      {"a.png", "-hd", 2, "-hd", 2},
      {"a.png", "-ipadhd", 4.26, "-hd", 2},
      {"b.png", "-hd", 2, "", 1},
      {"b.png", "-ipadhd", 4.26, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + c.suffix);
    eng::PictureVariant v = eng::pictureVariantFor(c.file, folder, c.suffix, c.factor);
    EXPECT_EQ(v.suffix, c.wantSuffix);
    EXPECT_DOUBLE_EQ(v.factor, c.wantFactor);
    EXPECT_EQ(v.fullPath, folder + "/" + eng::withSuffix(c.file, c.wantSuffix));
  }
  EXPECT_TRUE(eng::pictureVariantFor("none.png", folder, "-hd", 2).fullPath.empty());
}

TEST(Picture, PngRoundTripKeepsPixelsAndSize) {
  TempDir dir;
  eng::PixelImage img = solid(5, 3, 0x80402010u);
  img.rgba[7] = 0xff00ff00u;
  const std::string file = (dir.path / "round.png").string();
  ASSERT_TRUE(eng::savePixelsPNG(img, file));
  int w = 0, h = 0;
  ASSERT_TRUE(eng::pictureSize(file, &w, &h));
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  auto back = eng::loadPixels(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, img.rgba);
  EXPECT_FALSE(eng::pictureSize(file + ".missing", &w, &h));
  EXPECT_EQ(eng::loadPixels(file + ".missing"), nullptr);
}

}  // namespace
