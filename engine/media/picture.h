// Picture files: which variant the display uses on this device, their size, pixels in and out.
#pragma once

#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/files/folders.h"

struct SDL_Surface;

namespace eng {

// The largest picture file and picture the game decodes: more than any device's car picture,
// far less than a damaged or hostile header could ask for.
constexpr size_t kMaxPictureBytes = size_t(32) << 20;
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPictureTexels = 16ll << 20;

// The file the display shows for a picture, and how many texels it has per logical unit.
struct PictureVariant {
  std::string fullPath;  // "" when no variant of the picture exists
  std::string suffix;    // "", "-hd" or "-ipadhd"
  double factor = 1;     // texels per logical unit
};

// "assets/x.png" with suffix "-hd" gives "assets/x-hd.png".
std::string withSuffix(const std::string& path, const std::string& suffix);

// The variant for this device (metrics().imageSuffix), falling back to lower variants when a file
// is missing. `folder` is "" for the resource folder, else an absolute folder (like Image::folder).
PictureVariant pictureVariant(const std::string& path, const std::string& folder = "");
// The same for an explicit suffix and its factor (tests, tools).
PictureVariant pictureVariantFor(const std::string& path, const std::string& folder,
                                 const std::string& suffix, double factor);

// Size in pixels of a PNG file from its header alone; false when it is not one, or not a
// picture the game would decode (then `why`, when given, says why in a few words).
bool pictureSize(const std::string& fullPath, int* w, int* h, std::string* why = nullptr);

// Decodes a PNG file into a surface the caller frees. Links, pipes, files that are not PNG and
// pictures over the limits above are refused before decoding: nullptr and one console line.
SDL_Surface* decodePicture(const std::string& fullPath);

// Decodes a picture file into RGBA pixels; nullptr (and one console line) when unreadable.
std::shared_ptr<PixelImage> loadPixels(const std::string& fullPath);
// Writes pixels as PNG, creating no folders; false (and one console line) on failure.
bool savePixelsPNG(const PixelImage& img, const std::string& fullPath);

}  // namespace eng
