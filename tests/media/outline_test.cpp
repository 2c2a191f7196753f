// Outline tracing of generated pictures.
#include "engine/media/outline.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/files/folders.h"
#include "engine/media/image_sheet.h"
#include "engine/media/picture.h"

namespace {

// Checks that the opaque part of a picture is traced into a flat list of x, y pairs. The tests
// paint blocks or a disc on a clear canvas, trace it with a given block size, and compare the
// points or their bounding box with the painted shape. The last test goes through a PNG file in
// the resource folder instead of pixels in memory.
eng::PixelImage canvas(int w, int h) {
  eng::PixelImage img;
  img.w = w;
  img.h = h;
  img.rgba.assign(size_t(w) * h, 0);
  return img;
}

// The right and bottom ends are exclusive: 8 to 40 fills 32 columns. Nothing is clipped, so the
// rectangle must lie within the image.
void fill(eng::PixelImage& img, int x0, int y0, int x1, int y1, uint32_t px = 0xff3366ccu) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) img.rgba[size_t(y) * img.w + x] = px;
}

// Takes the numbers two at a time; a single one left over at the end is ignored.
eng::Box boxOf(const std::vector<double>& flat) {
  eng::Box b;
  for (size_t i = 0; i + 1 < flat.size(); i += 2) b.add(eng::Point{flat[i], flat[i + 1]});
  return b;
}

std::filesystem::path tempDir() {
  auto d =
      std::filesystem::temp_directory_path() / ("grumbcar_outline_" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d;
}

TEST(Outline, TracesTheLargestShapeWithCutCorners) {
  auto img = canvas(64, 48);
  fill(img, 8, 8, 40, 32);    // the body: 4 x 3 blocks of 8 texels
  fill(img, 48, 40, 56, 48);  // a speck that is not the outline
  std::vector<double> pts = eng::traceOutline(img, 8);
  ASSERT_EQ(pts.size(), 16u) << "a rectangle with its four corners cut gives eight points";
  eng::Box b = boxOf(pts);
  EXPECT_DOUBLE_EQ(b.xMin, 8);
  EXPECT_DOUBLE_EQ(b.xMax, 40);
  EXPECT_DOUBLE_EQ(b.yMin, 8);
  EXPECT_DOUBLE_EQ(b.yMax, 32);
  for (size_t i = 0; i < pts.size(); i += 2) {
    // Cutting a corner puts two points in its place, one on either side that met there, so a point
    // still has x or y on a side of the rectangle.
    bool onEdge = pts[i] == 8 || pts[i] == 40 || pts[i + 1] == 8 || pts[i + 1] == 32;
    EXPECT_TRUE(onEdge) << pts[i] << "," << pts[i + 1];
  }
}

TEST(Outline, RegionCoordinatesStartAtItsCorner) {
  auto img = canvas(64, 48);
  fill(img, 8, 8, 40, 32);
  // Touches the first shape along x 40, so only the region passed to the trace keeps the two
  // apart.
  fill(img, 40, 0, 64, 24);  // a second frame of a sheet, right of the first
  std::vector<double> first = eng::traceOutline(img, 4, eng::frameBox(0, 0, 40, 48));
  eng::Box b = boxOf(first);
  EXPECT_DOUBLE_EQ(b.xMin, 8);
  EXPECT_DOUBLE_EQ(b.xMax, 40);
  EXPECT_DOUBLE_EQ(b.yMax, 32);
  std::vector<double> second = eng::traceOutline(img, 4, eng::frameBox(40, 0, 24, 48));
  b = boxOf(second);
  // The shape starts at x 40 of the picture, where its region starts too, hence 40 - 40 = 0.
  EXPECT_DOUBLE_EQ(b.xMin, 0);
  EXPECT_DOUBLE_EQ(b.xMax, 24);
  EXPECT_DOUBLE_EQ(b.yMin, 0);
  EXPECT_DOUBLE_EQ(b.yMax, 24);
}

TEST(Outline, TransparentOrEmptyPictureHasNoOutline) {
  EXPECT_TRUE(eng::traceOutline(canvas(32, 32), 8).empty());
  EXPECT_TRUE(eng::traceOutline(eng::PixelImage{}, 8).empty());
  auto faint = canvas(32, 32);
  fill(faint, 0, 0, 32, 32, 0x40ffffffu);  // alpha 64: not opaque
  EXPECT_TRUE(eng::traceOutline(faint, 8).empty());
}

TEST(Outline, ReadsThePictureVariantFromItsFile) {
  std::filesystem::path dir = tempDir();
  // A disc of radius 16 around the centre, as a sticker picture would be.
  auto disc = canvas(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if ((x + 0.5 - 20) * (x + 0.5 - 20) + (y + 0.5 - 20) * (y + 0.5 - 20) <= 16 * 16)
        disc.rgba[size_t(y) * 40 + x] = 0xff0000ffu;
  ASSERT_TRUE(eng::savePixelsPNG(disc, (dir / "disc.png").string()));
  eng::setFolderPath(eng::Folder::Resource, dir.string());
  std::vector<double> pts = eng::tracePictureOutline("disc.png", 4);
  ASSERT_GE(pts.size(), 16u);
  for (size_t i = 0; i < pts.size(); i += 2) {
    double r = std::hypot(pts[i] - 20, pts[i + 1] - 20);
    // The tolerance is one block of 4 texels, as the outline follows blocks and not the circle
    // itself.
    EXPECT_NEAR(r, 16, 4) << pts[i] << "," << pts[i + 1];
  }
  EXPECT_TRUE(eng::tracePictureOutline("absent.png", 4).empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
