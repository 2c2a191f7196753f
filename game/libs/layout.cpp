// Rows fill left to right, then top to bottom; each page is shifted by one page width.
#include "game/libs/layout.h"

#include "game/globals.h"

std::vector<LayoutSlot> layoutSetting(const LayoutRegion& region, int count) {
  return layoutSetting(region, count, realW);
}

std::vector<LayoutSlot> layoutSetting(const LayoutRegion& r, int count, double pageWidth) {
  std::vector<LayoutSlot> slots;
  if (count <= 0 || r.row <= 0 || r.column <= 0) return slots;
  const double w = (r.xMax - r.xMin) / r.column;
  const double h = (r.yMax - r.yMin) / r.row;
  const int n = r.row * r.column;
  for (int p = 1; (p - 1) * n < count; ++p) {
    const double shift = (p - 1) * pageWidth;
    for (int row = 1; row <= r.row; ++row) {
      for (int c = 1; c <= r.column; ++c) {
        slots.push_back(
            {shift + r.xMin + (c - 0.5) * w, r.yMin + (row - 0.5) * h, 0.9 * w, 0.9 * h});
      }
    }
  }
  slots.resize(static_cast<size_t>(count));
  return slots;
}
