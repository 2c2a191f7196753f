// Image sheets: one picture holding many frames, cut by rectangles in the sheet's logical units.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

struct ImageSheet {
  std::string path;                   // resource-relative picture file, unsuffixed
  double contentW = 0, contentH = 0;  // logical size of the whole sheet picture
  std::vector<Box> frames;            // frame n (from 1) is frames[n - 1]
  int numFrames() const { return static_cast<int>(frames.size()); }
};
using ImageSheetPtr = std::shared_ptr<ImageSheet>;

// Frame rectangles from x, y, width, height.
inline Box frameBox(double x, double y, double w, double h) { return {x, y, x + w, y + h}; }

ImageSheetPtr newImageSheet(const std::string& path, double contentW, double contentH,
                            std::vector<Box> frames);

// Points `img` at frame n (from 1) of the sheet and sizes it to the frame; false when n is outside
// the sheet (the picture is left as it was).
bool showSheetFrame(Image& img, const ImageSheet& sheet, int n);

// A still picture of frame n (from 1), at (0, 0), sized to the frame. A frame outside the sheet
// gives one console line and frame 1 (an empty sheet gives nullptr).
std::shared_ptr<Image> newSheetImage(const ImageSheetPtr& sheet, int n, Group* parent = nullptr);

}  // namespace eng
