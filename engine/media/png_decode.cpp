// On the desktop libpng decodes directly, with handlers of our own: its default ones write
// "libpng warning: ..." to stderr for every damaged file, beside the game's own line. The
// browser's image library decodes quietly by itself.
#include "engine/media/png_decode.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <SDL_image.h>
#else
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__

SDL_Surface* decodePngBytes(const std::string& bytes, std::string* why) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!s && why) *why = "a damaged PNG";
  return s;
}

#else

namespace {

struct Source {
  const std::string* bytes;
  size_t at = 8;  // the signature was checked before
};

void readBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  if (n > src->bytes->size() - src->at) png_error(png, "read past the end");
  std::memcpy(out, src->bytes->data() + src->at, n);
  src->at += n;
}

// The caller names the fault in its own words; libpng's are for its developers.
void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// A warning is about a part the picture can do without; the picture itself is fine.
void onWarning(png_structp, png_const_charp) {}

// Only plain C objects live here: libpng leaves by longjmp, which must not skip a destructor.
SDL_Surface* decodeInto(png_structp png, png_infop info, png_bytep* rows, int w, int h) {
  SDL_Surface* volatile s = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    if (s) SDL_FreeSurface(s);
    return nullptr;
  }
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const int color = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
  const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (transparentColour) png_set_tRNS_to_alpha(png);
  if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(color & PNG_COLOR_MASK_ALPHA) && !transparentColour)
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (int(png_get_image_width(png, info)) != w || int(png_get_image_height(png, info)) != h ||
      png_get_rowbytes(png, info) != size_t(w) * 4)
    png_error(png, "unexpected layout");
  s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) png_error(png, "out of memory");
  for (int y = 0; y < h; ++y) rows[y] = static_cast<png_bytep>(s->pixels) + size_t(y) * s->pitch;
  png_read_image(png, rows);
  return s;
}

}  // namespace

SDL_Surface* decodePngBytes(const std::string& bytes, std::string* why) {
  Source src{&bytes};
  auto fail = [&](const char* what) -> SDL_Surface* {
    if (why) *why = what;
    return nullptr;
  };
  if (bytes.size() < 24 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8))
    return fail("not a PNG picture");
  const auto be = [&](size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return int((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
  };
  const int w = be(16), h = be(20);  // the caller has checked the header against its limits
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
  if (!png) return fail("out of memory");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail("out of memory");
  }
  png_set_read_fn(png, &src, readBytes);
  // No part of a picture needs more memory than the whole file: larger chunk lengths, or text
  // and colour profiles that unpack to more, are damage (or an attack), not a picture.
  png_set_chunk_malloc_max(png, bytes.size());
  std::vector<png_bytep> rows(size_t(h > 0 ? h : 0));
  SDL_Surface* s = w > 0 && h > 0 ? decodeInto(png, info, rows.data(), w, h) : nullptr;
  png_destroy_read_struct(&png, &info, nullptr);
  return s ? s : fail("a damaged PNG");
}

#endif

}  // namespace eng
