// Outline tracing: the outer contour of a picture's opaque pixels, for physics shapes.
#pragma once

#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

// Traces the opaque pixels (alpha >= 128) of `img` on a grid of `coarseness` texels and returns the
// largest outer contour, simplified, as x1, y1, x2, y2, ... in texels from the top-left corner of
// `region` (texels; an empty box means the whole picture). Empty when nothing is opaque.
std::vector<double> traceOutline(const PixelImage& img, int coarseness, Box region = {});

// The same for a resource picture, read from the variant the display uses on this device (divide
// by pictureVariant(path).factor for logical units). A missing file gives one line and nothing.
std::vector<double> tracePictureOutline(const std::string& path, int coarseness, Box region = {});

}  // namespace eng
