// On the desktop libpng writes directly, at its fastest compression with one filter for every
// row: the default (the best of five filters a row, level 6) took the most of a save's time, for
// files a third smaller. The browser writes through its image library.
#include "engine/media/png_encode.h"

#include <SDL.h>

#include <cstdio>

#include "engine/display/display_object.h"

#ifdef __EMSCRIPTEN__
#include <SDL_image.h>
#else
#include <png.h>

#include <csetjmp>
#include <vector>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__

namespace {

// An SDL stream that appends what is written to a string.
Sint64 rwSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}
// The stream only grows at its end, so the current position and the end are both the size so far.
// Offsets are ignored and nothing moves.
Sint64 rwSeek(SDL_RWops* rw, Sint64, int whence) {
  return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? rwSize(rw) : 0;
}
size_t rwRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// SDL expects the number of objects written, not bytes, hence n and not size * n.
size_t rwWrite(SDL_RWops* rw, const void* data, size_t size, size_t n) {
  static_cast<std::string*>(rw->hidden.unknown.data1)
      ->append(static_cast<const char*>(data), size * n);
  return n;
}
// Frees the stream alone; the string belongs to encodePngBytes, which still returns it.
int rwClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

std::string encodePngBytes(const PixelImage& img) {
  std::string out;
  if (img.w <= 0 || img.h <= 0 || img.rgba.size() < size_t(img.w) * img.h) return out;
  // The surface borrows the pixels of `img` without copying them, so it must be freed while `img`
  // is alive.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(img.rgba.data()), img.w,
                                                      img.h, 32, img.w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(s);
    return out;
  }
  rw->size = rwSize;
  rw->seek = rwSeek;
  rw->read = rwRead;
  rw->write = rwWrite;
  rw->close = rwClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  // The final 1 hands the stream over to be closed through rwClose, so `rw` must not be touched or
  // freed afterwards.
  const bool ok = IMG_SavePNG_RW(s, rw, 1) == 0;
  SDL_FreeSurface(s);
  // A failed save may have left part of a file in `out`; empty is what encodePngFile takes as
  // failure.
  if (!ok) out.clear();
  return out;
}

#else

namespace {

// libpng requires that an error handler never returns; this one jumps back to the setjmp in
// writeRows.
void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}
void append(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
// Nothing is buffered here, yet the function is needed: given a null flush, libpng falls back on
// its own, which treats the io pointer as a FILE.
void flush(png_structp) {}

// Only plain C objects live here: libpng leaves by longjmp, which must not skip a destructor.
bool writeRows(png_structp png, png_infop info, std::string* out, png_bytep* rows, int w, int h) {
  // Must come before the calls that can fail. An error comes back here a second time with a
  // nonzero value, and the caller then clears the partial output.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, append, flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string encodePngBytes(const PixelImage& img) {
  std::string out;
  if (img.w <= 0 || img.h <= 0 || img.rgba.size() < size_t(img.w) * img.h) return out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // The row table lives here and not in writeRows, so the jump out of libpng passes over no
  // destructor. Its pointers lead straight into `img`.
  std::vector<png_bytep> rows(static_cast<size_t>(img.h));
  for (int y = 0; y < img.h; ++y)
    rows[static_cast<size_t>(y)] =
        reinterpret_cast<png_bytep>(const_cast<uint32_t*>(&img.rgba[size_t(y) * img.w]));
  // `info` is null when either structure could not be made, so this one test covers both.
  const bool ok = info && writeRows(png, info, &out, rows.data(), img.w, img.h);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (!ok) out.clear();
  return out;
}

#endif

bool encodePngFile(const PixelImage& img, const std::string& fullPath, std::string* why) {
  // Encoding finishes before the file is opened, so a picture that cannot be encoded leaves an
  // existing file untouched.
  const std::string bytes = encodePngBytes(img);
  if (bytes.empty()) {
    if (why) *why = "the picture could not be encoded";
    return false;
  }
  FILE* f = std::fopen(fullPath.c_str(), "wb");
  if (!f) {
    if (why) *why = "the file cannot be opened for writing";
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, because buffered bytes may fail only at closing.
  ok = std::fclose(f) == 0 && ok;
  if (!ok && why) *why = "the file could not be written whole";
  return ok;
}

}  // namespace eng
