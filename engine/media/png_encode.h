// Pixels into PNG, fast: a save happens while the child waits for the next screen.
#pragma once

#include <string>

namespace eng {

struct PixelImage;

// The PNG file of RGBA pixels; empty when they cannot be encoded. Nothing is printed.
std::string encodePngBytes(const PixelImage& img);
// Writes RGBA pixels as a PNG file at `fullPath`; false when it cannot be written, and then `why`
// says why in a few words. Nothing is printed.
bool encodePngFile(const PixelImage& img, const std::string& fullPath, std::string* why);

}  // namespace eng
