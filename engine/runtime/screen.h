// Letterboxed content scaling: the logical 480 x 320 area inside a window of any shape.
#pragma once

#include <string>

namespace eng {

struct ScreenMetrics {
  double screenW = 480, screenH = 320;
  double centerX = 240, centerY = 160;
  double L = 0, R = 480, Ceiling = 0, Bottom = 320;
  double realW = 480, realH = 320;
  double scale = 1;                 // device pixels per logical unit
  double offsetX = 0, offsetY = 0;  // device pixels from the window corner to content (0, 0)
  int windowW = 480, windowH = 320;
  std::string imageSuffix;  // "", "-hd" or "-ipadhd"
  double imageFactor = 1;   // texels per logical unit of the chosen variant
};

ScreenMetrics computeMetrics(int windowW, int windowH);

}  // namespace eng
