// Slots of a paged grid: pages side by side one visible screen width apart.
#pragma once

#include <vector>

struct LayoutRegion {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  int row = 1, column = 1;
};

struct LayoutSlot {
  double x = 0, y = 0, width = 0, height = 0;
};

// pageWidth defaults to the visible width realW.
std::vector<LayoutSlot> layoutSetting(const LayoutRegion& region, int count);
std::vector<LayoutSlot> layoutSetting(const LayoutRegion& region, int count, double pageWidth);
