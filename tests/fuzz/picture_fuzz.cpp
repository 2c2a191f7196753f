// Arbitrary bytes as a car picture in the documents folder, read the ways the game reads one: its
// size from the header (gallery thumbnails, win overlay), decoded for drawing, decoded into pixels.
// A damaged or huge picture is refused with one line, never a crash or a giant allocation.
#include <SDL.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/media/picture.h"
#include "tests/fuzz/fuzz_targets.h"

int fuzzPicture(const uint8_t* data, size_t size) {
  static const std::string file = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "picture-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) ::abort();
    return tmpl + "/train_1_s.png";
  }();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  int w = 0, h = 0;
  const bool sized = eng::pictureSize(file, &w, &h);
  if (SDL_Surface* s = eng::decodePicture(file)) {
    // What decodes must be what the header promised, within the limits.
    if (!sized || s->w != w || s->h != h || w > eng::kMaxPictureSide || h > eng::kMaxPictureSide)
      ::abort();
    SDL_FreeSurface(s);
  }
  if (auto pixels = eng::loadPixels(file)) {
    if (pixels->rgba.size() != size_t(pixels->w) * size_t(pixels->h)) ::abort();
  }
  return 0;
}
