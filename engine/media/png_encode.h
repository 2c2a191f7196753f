// Pixels into a PNG file, fast: a save happens while the child waits for the next screen.
#pragma once

#include <string>

namespace eng {

struct PixelImage;

// Writes RGBA pixels as a PNG file at `fullPath`; false when it cannot be written, and then `why`
// says why in a few words. Nothing is printed.
bool encodePngFile(const PixelImage& img, const std::string& fullPath, std::string* why);

}  // namespace eng
