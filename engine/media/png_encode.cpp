// On the desktop libpng writes directly, at its fastest compression with one filter for every
// row: the default (the best of five filters a row, level 6) took twice the time a save may take
// on a slow tablet, for files a third smaller. The browser writes through its image library.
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

bool encodePngFile(const PixelImage& img, const std::string& fullPath, std::string* why) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(img.rgba.data()), img.w,
                                                      img.h, 32, img.w * 4, SDL_PIXELFORMAT_RGBA32);
  bool ok = s && IMG_SavePNG(s, fullPath.c_str()) == 0;
  if (!ok && why) *why = IMG_GetError();
  if (s) SDL_FreeSurface(s);
  return ok;
}

#else

namespace {

void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// Only plain C objects live here: libpng leaves by longjmp, which must not skip a destructor.
bool writeRows(png_structp png, png_infop info, FILE* f, png_bytep* rows, int w, int h) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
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

bool encodePngFile(const PixelImage& img, const std::string& fullPath, std::string* why) {
  FILE* f = std::fopen(fullPath.c_str(), "wb");
  if (!f) {
    if (why) *why = "the file cannot be opened for writing";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_bytep> rows(static_cast<size_t>(img.h));
  for (int y = 0; y < img.h; ++y)
    rows[static_cast<size_t>(y)] =
        reinterpret_cast<png_bytep>(const_cast<uint32_t*>(&img.rgba[size_t(y) * img.w]));
  bool ok = info && writeRows(png, info, f, rows.data(), img.w, img.h);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  ok = std::fclose(f) == 0 && ok;
  if (!ok && why) *why = "the picture could not be written";
  return ok;
}

#endif

}  // namespace eng
