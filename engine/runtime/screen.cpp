// Letterbox scaling of the 480 x 320 content into a window.
#include "engine/runtime/screen.h"

#include <algorithm>

namespace eng {

// Fits the 480 x 320 area into a window by the smaller of the two axis ratios, centres it, and
// expresses the window's edges in logical units.
ScreenMetrics computeMetrics(int windowW, int windowH) {
  ScreenMetrics m;
  windowW = std::max(windowW, 1);
  windowH = std::max(windowH, 1);
  m.windowW = windowW;
  m.windowH = windowH;
  m.scale = std::min(windowW / m.screenW, windowH / m.screenH);
  m.offsetX = (windowW - m.screenW * m.scale) / 2;
  m.offsetY = (windowH - m.screenH * m.scale) / 2;
  m.L = -m.offsetX / m.scale + 0.0;  // no negative zero in dumps
  m.R = m.screenW - m.L;
  // A 960 x 720 window gives scale 2, offsetY 40, Ceiling -20 and Bottom 340.
  m.Ceiling = -m.offsetY / m.scale + 0.0;
  m.Bottom = m.screenH - m.Ceiling;
  m.realW = m.R - m.L;
  m.realH = m.Bottom - m.Ceiling;
  if (m.scale >= 4.26) {
    m.imageSuffix = "-ipadhd";
    m.imageFactor = 4.26;
  } else if (m.scale >= 2) {
    m.imageSuffix = "-hd";
    m.imageFactor = 2;
  }
  return m;
}

}  // namespace eng
