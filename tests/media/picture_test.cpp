// Picture variants and PNG round trips.
#include "engine/media/picture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/runtime/runtime.h"

namespace {

// Checks how picture files are found, written and decoded: the choice of a size variant by suffix,
// PNG round trips, the kinds of PNG pixel format, and damaged files. The tests write their files
// into a temporary folder that lives as long as its object, then read them back through the
// engine. The damage test edits the bytes of a good PNG, so the helpers before it walk chunks and
// recompute check sums, and catch what is written to stderr.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path =
        std::filesystem::temp_directory_path() / ("grumbcar_picture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  // Runs also when a failed ASSERT leaves the test early. The path depends only on the process id,
  // so two of these objects must not be alive at once: the first to go would delete the other's
  // files.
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
  // The dot in the folder name a.b must not be taken for the start of the extension; without an
  // extension, as in the next line, the suffix goes at the end.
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
    // The factor that comes back belongs to the file found, not to the one asked for: a.png at
    // -ipadhd and 4.26 gives a-hd.png with factor 2, and b.png falls through to the plain file
    // with factor 1.
    eng::PictureVariant v = eng::pictureVariantFor(c.file, folder, c.suffix, c.factor);
    EXPECT_EQ(v.suffix, c.wantSuffix);
    EXPECT_DOUBLE_EQ(v.factor, c.wantFactor);
    EXPECT_EQ(v.fullPath, folder + "/" + eng::withSuffix(c.file, c.wantSuffix));
  }
  // An empty path is the sign that not even the plain file exists.
  EXPECT_TRUE(eng::pictureVariantFor("none.png", folder, "-hd", 2).fullPath.empty());
}

TEST(Picture, PngRoundTripKeepsPixelsAndSize) {
  TempDir dir;
  eng::PixelImage img = solid(5, 3, 0x80402010u);
  // Texel 7 is row 1, column 2 of a picture five wide. One odd texel off the middle shows up
  // swapped rows or columns, which a plain colour would hide.
  img.rgba[7] = 0xff00ff00u;
  const std::string file = (dir.path / "round.png").string();
  ASSERT_TRUE(eng::savePixelsPNG(img, file));
  int w = 0, h = 0;
  ASSERT_TRUE(eng::pictureSize(file, &w, &h));
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  auto back = eng::loadPixels(file);
  ASSERT_TRUE(back);
  // Compared exactly: the colours under alpha 128 must come back unchanged, not multiplied by
  // alpha.
  EXPECT_EQ(back->rgba, img.rgba);
  EXPECT_FALSE(eng::pictureSize(file + ".missing", &w, &h));
  EXPECT_EQ(eng::loadPixels(file + ".missing"), nullptr);
}

std::string bytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& file, const std::string& bytes) {
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before anyone reads it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every kind of PNG a file may hold decodes to the same straight RGBA.
TEST(Picture, EveryKindOfPngDecodesToItsPixels) {
  TempDir dir;
  struct Case {
    const char* name;
    png_uint_32 format;
    std::vector<uint8_t> pixels;   // 2 x 1 in `format`; a colour map's entries for COLORMAP
    std::vector<uint8_t> indices;  // COLORMAP only
    std::vector<uint32_t> rgba;    // what the game reads, as PixelImage holds it
  };
  auto px = [](uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
  };
  const Case cases[] = {
      {"gray", PNG_FORMAT_GRAY, {10, 200}, {}, {px(10, 10, 10, 255), px(200, 200, 200, 255)}},
      {"gray alpha",
       PNG_FORMAT_GA,
       {10, 0, 200, 128},
       {},
       {px(10, 10, 10, 0), px(200, 200, 200, 128)}},
      {"rgb",
       PNG_FORMAT_RGB,
       {1, 2, 3, 250, 251, 252},
       {},
       {px(1, 2, 3, 255), px(250, 251, 252, 255)}},
      {"rgba",
       PNG_FORMAT_RGBA,
       {1, 2, 3, 0, 250, 251, 252, 9},
       {},
       {px(1, 2, 3, 0), px(250, 251, 252, 9)}},
      {"palette",
       PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP,
       {9, 8, 7, 255, 90, 80, 70, 60},
       {1, 0},
       {px(90, 80, 70, 60), px(9, 8, 7, 255)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    png_image image{};
    // libpng's simplified interface wants the structure zeroed and the version set before any
    // call.
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = c.format;
    const bool mapped = (c.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    if (mapped) image.colormap_entries = 2;
    png_alloc_size_t size = 0;
    // With a colour map the image data are the indices and the pixels list is the map. In the
    // palette case the indices 1, 0 pick the second entry first, so the expected texels are in
    // reverse order.
    const void* data = mapped ? c.indices.data() : c.pixels.data();
    const void* map = mapped ? c.pixels.data() : nullptr;
    // This call only measures the size; the next one writes into a buffer of that size and sets
    // size to the bytes used.
    ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, data, 0, map));
    std::string bytes(size, '\0');
    ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, data, 0, map));
    bytes.resize(size);
    const std::string file = (dir.path / "kind.png").string();
    writeBytes(file, bytes);
    auto back = eng::loadPixels(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, c.rgba);
  }
}

// CRC-32 as PNG uses it, bit by bit: starts from all ones and inverts the result. The range must
// lie within bytes.
uint32_t crcOf(const std::string& bytes, size_t from, size_t n) {
  uint32_t c = 0xffffffffu;
  for (size_t i = from; i < from + n; ++i) {
    c ^= static_cast<unsigned char>(bytes[i]);
    // Subtracting the low bit from zero gives all ones or zero, so the polynomial is applied only
    // when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Overwrites four bytes that must already be there, highest first: 300 becomes 0, 0, 1, 44.
void putBigEndian(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// Where the first chunk of `type` starts (its length field); npos when there is none.
size_t chunkAt(const std::string& bytes, const char* type) {
  // The chunks begin after the eight bytes of the PNG signature.
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    const size_t length = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
    if (bytes.compare(at + 4, 4, type) == 0) return at;
    // Twelve bytes are the length, type and check sum around the data. A header chunk with 13
    // bytes of data at 8 puts the next chunk at 33.
    at += 12 + length;
  }
  return std::string::npos;
}

// What went to the process's stderr while `run` ran.
std::string stderrOf(const std::function<void()>& run) {
  std::fflush(stderr);
  std::FILE* capture = std::tmpfile();
  const int saved = ::dup(2);
  ::dup2(::fileno(capture), 2);
  run();
  // Flushed while the descriptor still points at the temporary file; otherwise buffered text would
  // appear on the real stderr and be missing from the result.
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::string out;
  // Both descriptors share one file position, which stands at the end after writing, so it has to
  // go back to the start.
  std::rewind(capture);
  for (int ch; (ch = std::fgetc(capture)) != EOF;) out += static_cast<char>(ch);
  std::fclose(capture);
  return out;
}

// A damaged picture in the documents folder gives the game's one line and nothing from the
// decoder; one whose only damage is a part it can do without is shown, silently.
TEST(Picture, DamagedPngGivesExactlyOneLine) {
  TempDir dir;
  eng::PixelImage img = solid(64, 64, 0xff204080u);
  // Varies the colours so that they pack badly and leave enough picture data to damage. The mask
  // spares the alpha byte.
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] ^= uint32_t(i * 2654435761u) & 0xffffffu;
  const std::string good = (dir.path / "good.png").string();
  ASSERT_TRUE(eng::savePixelsPNG(img, good));
  const std::string whole = bytesOf(good);
  const size_t idat = chunkAt(whole, "IDAT");
  ASSERT_NE(idat, std::string::npos);
  // Uses the low two bytes of the four-byte length, enough for chunks under 65536 bytes; the whole
  // picture is 64 * 64 * 4 = 16384 bytes before packing.
  const size_t idatLength = size_t(uint8_t(whole[idat + 2])) << 8 | uint8_t(whole[idat + 3]);
  ASSERT_GT(idatLength, 64u);
  auto fixCrc = [](std::string& b, size_t chunk, size_t length) {
    // The sum covers the type and the data but not the length field, and is stored right after the
    // data.
    putBigEndian(b, chunk + 8 + length, crcOf(b, chunk + 4, length + 4));
  };
  struct Case {
    const char* name;
    std::function<std::string()> make;
    bool refused;
  };
  const Case cases[] = {
      {"picture data with a wrong check sum",
       [&] {
         std::string b = whole;
         // Changes the last byte of the stored check sum and leaves the data as they were.
         b[idat + 8 + idatLength + 3] ^= 0x55;
         return b;
       },
       true},
      {"picture data scrambled",
       [&] {
         std::string b = whole;
         // Overwrites one byte in three, leaving the two-byte zlib header and the last four bytes.
         // With the check sum then made right, the damage is met only when the data are unpacked.
         for (size_t i = idat + 8 + 2; i < idat + 8 + idatLength - 4; i += 3) b[i] = char(0xff);
         fixCrc(b, idat, idatLength);
         return b;
       },
       true},
      {"picture data cut short",
       [&] {
         std::string b = whole;
         const size_t keep = idatLength / 2;
         // Removes the second half of the data but not the check sum after it, so the length and
         // the sum can be put right in place.
         b.erase(idat + 8 + keep, idatLength - keep);
         putBigEndian(b, idat, uint32_t(keep));
         fixCrc(b, idat, keep);
         return b;
       },
       true},
      {"a text chunk with a wrong check sum",
       [&] {
         // The explicit size of 20 is needed because the text holds zero bytes: 4 for the length,
         // 4 for the type, 8 of data and 4 for the wrong sum.
         std::string text("\0\0\0\x08tEXtKey\0wordXXXX", 20);
         std::string b = whole;
         b.insert(idat, text);
         return b;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (dir.path / "damaged.png").string();
    writeBytes(file, c.make());
    std::vector<std::string> lines;
    eng::setPrintSink([&](const std::string& line) { lines.push_back(line); });
    SDL_Surface* s = nullptr;
    const std::string err = stderrOf([&] { s = eng::decodePicture(file); });
    // The sink refers to lines, which ends with this round of the loop, so it is taken away here.
    eng::setPrintSink(nullptr);
    EXPECT_EQ(err, "");
    EXPECT_EQ(s == nullptr, c.refused);
    if (s) SDL_FreeSurface(s);
    // An ASSERT, because the check below reads the first line and must not run when there is none.
    ASSERT_EQ(lines.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(lines[0].rfind("Picture refused: " + file + ": ", 0), 0u) << lines[0];
    }
  }
}

}  // namespace
