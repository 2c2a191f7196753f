// Picture variants, sizes and PNG reading and writing through SDL_image.
#include "engine/media/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "engine/runtime/runtime.h"

namespace eng {

namespace {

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
  if (suffix == "-ipadhd" || suffix == "-hd") order[n++] = {"-hd", suffix == "-hd" ? factor : 2.0};
  order[n++] = {"", 1.0};
  for (int i = 0; i < n; ++i) {
    std::string full = fullPathOf(withSuffix(path, order[i].suffix), folder);
    if (fileExists(full)) return {full, order[i].suffix, order[i].factor};
  }
  return {};
}

PictureVariant pictureVariant(const std::string& path, const std::string& folder) {
  const ScreenMetrics& m = metrics();
  return pictureVariantFor(path, folder, m.imageSuffix, m.imageFactor > 0 ? m.imageFactor : 1);
}

bool pictureSize(const std::string& fullPath, int* w, int* h) {
  if (FILE* f = std::fopen(fullPath.c_str(), "rb")) {
    unsigned char head[24];
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got == sizeof head && std::memcmp(head, sig, 8) == 0 &&
        std::memcmp(head + 12, "IHDR", 4) == 0) {
      auto be = [&](int at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) |
               (uint32_t(head[at + 2]) << 8) | uint32_t(head[at + 3]);
      };
      *w = static_cast<int>(be(16));
      *h = static_cast<int>(be(20));
      return *w > 0 && *h > 0;
    }
  } else {
    return false;
  }
  SDL_Surface* s = IMG_Load(fullPath.c_str());
  if (!s) return false;
  *w = s->w;
  *h = s->h;
  SDL_FreeSurface(s);
  return true;
}

std::shared_ptr<PixelImage> loadPixels(const std::string& fullPath) {
  SDL_Surface* s = IMG_Load(fullPath.c_str());
  if (!s) {
    print("Picture not readable: " + fullPath);
    return nullptr;
  }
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
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(img.rgba.data()), img.w,
                                                      img.h, 32, img.w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    print("Could not save " + fullPath + ": " + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, fullPath.c_str()) == 0;
  if (!ok) print("Could not save " + fullPath + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace eng
