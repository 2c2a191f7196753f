// Picture variants, sizes, PNG reading (png_decode) and writing (png_encode).
#include "engine/media/picture.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/files/plain_file.h"
#include "engine/media/png_decode.h"
#include "engine/media/png_encode.h"
#include "engine/runtime/runtime.h"

namespace eng {

namespace {

// An empty folder goes through the resource lookup; any other folder is joined to the path with
// one slash, added only when the folder does not already end in one.
std::string fullPathOf(const std::string& path, const std::string& folder) {
  if (folder.empty()) return pathFor(path, Folder::Resource);
  if (folder.back() == '/') return folder + path;
  return folder + "/" + path;
}

}  // namespace

std::string withSuffix(const std::string& path, const std::string& suffix) {
  if (suffix.empty()) return path;
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder name, so the suffix then goes at the very end:
  // "my.dir/x" with "-hd" gives "my.dir/x-hd".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

PictureVariant pictureVariantFor(const std::string& path, const std::string& folder,
                                 const std::string& suffix, double factor) {
  // Lower variants stand in for a missing one, so a picture drawn without its -ipadhd file still
  // comes out at its logical size.
  struct Candidate {
    std::string suffix;
    double factor;
  };
  Candidate order[3];
  int n = 0;
  if (suffix == "-ipadhd") order[n++] = {"-ipadhd", factor};
  // `factor` describes only the requested suffix, so "-hd" reached as a fallback from "-ipadhd"
  // takes 2.0 instead. With "-ipadhd" and 4 the tries are 4, 2 and 1; a suffix not known here
  // tries the plain file alone.
  if (suffix == "-ipadhd" || suffix == "-hd") order[n++] = {"-hd", suffix == "-hd" ? factor : 2.0};
  order[n++] = {"", 1.0};
  for (int i = 0; i < n; ++i) {
    std::string full = fullPathOf(withSuffix(path, order[i].suffix), folder);
    // The factor returned belongs to the file found, not to the one asked for, so dividing its
    // texels by it still gives logical units.
    if (fileExists(full)) return {full, order[i].suffix, order[i].factor};
  }
  // The empty fullPath is the sign that no variant exists; tracePictureOutline tests for it.
  return {};
}

PictureVariant pictureVariant(const std::string& path, const std::string& folder) {
  const ScreenMetrics& m = metrics();
  // A factor of zero or less becomes 1, because callers divide by it.
  return pictureVariantFor(path, folder, m.imageSuffix, m.imageFactor > 0 ? m.imageFactor : 1);
}

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Reads through unsigned char, since a plain char may be signed and a byte such as 0x89 would then
// smear ones over the higher bits. The caller must make sure that four bytes exist at `at`.
uint32_t bigEndianAt(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Width and height from a PNG's first chunk; "" or why the header is refused.
std::string headerSize(const std::string& head, int* w, int* h) {
  // 24 bytes hold the signature (8), the chunk's length and type (4 + 4) and width and height (4 +
  // 4), so this test covers each read below.
  if (head.size() < 24 || std::memcmp(head.data(), kPngSignature, 8) != 0)
    return "not a PNG picture";
  auto be = [&](size_t at) { return bigEndianAt(head, at); };
  if (be(8) != 13 || std::memcmp(head.data() + 12, "IHDR", 4) != 0) return "a damaged PNG header";
  const uint32_t pw = be(16), ph = be(20);
  if (pw == 0 || ph == 0) return "an empty picture";
  // The sides are compared unsigned before the casts to int, so 0xffffffff is refused instead of
  // turning into -1. The texel limit is separate: 8192 x 8192 passes the side test but makes
  // 67,108,864 texels, over the 16,777,216 allowed.
  if (pw > uint32_t(kMaxPictureSide) || ph > uint32_t(kMaxPictureSide) ||
      (long long)pw * ph > kMaxPictureTexels)
    return "too large (" + std::to_string(pw) + " x " + std::to_string(ph) + " pixels)";
  *w = static_cast<int>(pw);
  *h = static_cast<int>(ph);
  return "";
}

// A reader that does not notice the end of the bytes would read the same stale chunk for ever
// (SDL_image's, in the browser): every chunk must lie wholly inside the file, up to IEND.
bool chunksComplete(const std::string& bytes) {
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const uint32_t length = bigEndianAt(bytes, at);
    // The 12 bytes are length, type and checksum around the data. The loop condition keeps this
    // subtraction from going below zero, and no sum with an untested length is formed.
    if (length > bytes.size() - at - 12) return false;
    const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
    at += 12 + size_t(length);
    if (end) return true;
  }
  return false;
}

}  // namespace

// `reason` doubles as the result: empty means success. The byte limit is tested after headerSize
// has filled w and h, so they count only when this returns true.
bool pictureSize(const std::string& fullPath, int* w, int* h, std::string* why) {
  std::string head, reason;
  unsigned long long bytes = 0;
  const ReadStatus st = readPlainFileStart(fullPath, 24, head, &reason, &bytes);
  if (st == ReadStatus::Ok) reason = headerSize(head, w, h);
  if (st == ReadStatus::Ok && bytes > kMaxPictureBytes)
    reason = "it is too large (over " + std::to_string(kMaxPictureBytes) + " bytes)";
  if (st == ReadStatus::Missing) reason = "it is missing";
  if (why) *why = reason;
  return reason.empty();
}

SDL_Surface* decodePicture(const std::string& fullPath) {
  std::string bytes, why;
  const ReadStatus st = readPlainFile(fullPath, kMaxPictureBytes, bytes, &why);
  if (st == ReadStatus::Missing) why = "it is missing";
  int w = 0, h = 0;
  if (st == ReadStatus::Ok) why = headerSize(bytes, &w, &h);
  // Tested only after the header has passed, because chunksComplete starts behind the signature
  // without looking at it.
  if (why.empty() && !chunksComplete(bytes)) why = "a cut-off PNG";
  SDL_Surface* s = nullptr;
  if (why.empty()) {
    s = decodePngBytes(bytes, &why);
    // The limits were applied to the header's size, so a surface of another size must not get
    // through.
    if (s && (s->w != w || s->h != h)) {
      SDL_FreeSurface(s);
      s = nullptr;
      why = "a damaged PNG";
    }
  }
  if (!s) print("Picture refused: " + fullPath + ": " + why);
  return s;
}

std::shared_ptr<PixelImage> loadPixels(const std::string& fullPath) {
  SDL_Surface* s = decodePicture(fullPath);
  if (!s) return nullptr;
  // RGBA32 means the bytes R, G, B, A in memory; on a little-endian machine alpha is then the top
  // byte of each texel, where traceOutline looks for it.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) {
    print("Picture not readable: " + fullPath);
    return nullptr;
  }
  auto img = std::make_shared<PixelImage>();
  img->w = c->w;
  img->h = c->h;
  img->rgba.resize(size_t(c->w) * c->h);
  SDL_LockSurface(c);
  // Copied row by row, because a surface's pitch may be wider than w * 4 while `rgba` has no gaps
  // between rows.
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&img->rgba[size_t(y) * c->w],
                static_cast<const uint8_t*>(c->pixels) + size_t(y) * c->pitch, size_t(c->w) * 4);
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  img->version = 1;
  return img;
}

bool savePixelsPNG(const PixelImage& img, const std::string& fullPath) {
  if (img.w <= 0 || img.h <= 0 || img.rgba.size() < size_t(img.w) * img.h) {
    print("Nothing to save to " + fullPath);
    return false;
  }
  std::string why;
  const bool ok = encodePngFile(img, fullPath, &why);
  if (!ok) print("Could not save " + fullPath + ": " + why);
  return ok;
}

}  // namespace eng
