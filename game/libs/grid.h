// The paint grid: square cells over the canvas, and the test that finds the rim of a painting.
#pragma once

#include <array>
#include <vector>

#include "engine/display/geometry.h"

struct GridCell {
  int id = 0;                     // (row - 1) * columns + column
  int row = 0, column = 0;        // from 1
  double x = 0, y = 0;            // centre, content coordinates
  std::array<double, 8> shape{};  // lower-left, upper-left, upper-right, lower-right, from the
                                  // region's centre
};

struct GridRegion {
  double left = 0, top = 0, width = 0, height = 0;
};

class Grid {
 public:
  // Cells are made once here; everything else holds pointers to them.
  Grid(const GridRegion& region, double cellWidth, double cellHeight);

  int row = 0, column = 0;
  double gridW = 0, gridH = 0;
  GridRegion region;

  // Row r, column c from 1; nullptr outside.
  const GridCell* at(int r, int c) const;
  const std::vector<GridCell>& cells() const { return cells_; }

  // The cell holding a content point; a point on a cell's right or lower edge belongs to it.
  const GridCell* gridInPos(double x, double y) const;
  // The square of cells around (row, column) an eraser of on-screen width `size` clears.
  std::vector<const GridCell*> getNeighbor(int r, int c, double size) const;
  // Whether `p` lies on the rim of `cells`: some sector of the `sectors` around it holds no other
  // cell while some other cell lies beyond it. Rays are `rayLength` long (the visible width).
  static bool check(const GridCell& p, const std::vector<const GridCell*>& cells, int sectors,
                    double rayLength);
  bool check(const GridCell& p, const std::vector<const GridCell*>& cells, int sectors) const;

 private:
  std::vector<GridCell> cells_;  // row-major
};
