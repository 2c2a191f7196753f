// Paint grid geometry: cells, lookups and the ten-sector boundary test.
#include "game/libs/grid.h"

#include <cmath>

#include "game/globals.h"
#include "game/libs/helper.h"

// Covers a region with cells and finds them by row and column, by point or by neighbourhood. The
// constructor fills cells_ row by row, and the lookups go through at(), which turns a row and
// column into an index. The pointers they return lead into cells_, so they must not outlive the
// grid.
Grid::Grid(const GridRegion& r, double cellWidth, double cellHeight)
    : gridW(cellWidth), gridH(cellHeight), region(r) {
  // Rounded up to cover the whole region: width 100 with 30-unit cells gives 4 columns, the last
  // reaching 20 past the edge.
  row = static_cast<int>(std::ceil(r.height / cellHeight));
  column = static_cast<int>(std::ceil(r.width / cellWidth));
  const double cx = r.left + r.width / 2, cy = r.top + r.height / 2;
  const double hw = cellWidth / 2, hh = cellHeight / 2;
  cells_.reserve(static_cast<size_t>(row * column));
  for (int i = 1; i <= row; ++i) {
    for (int j = 1; j <= column; ++j) {
      GridCell c;
      c.id = (i - 1) * column + j;
      c.row = i;
      c.column = j;
      c.x = r.left + (j - 0.5) * cellWidth;
      c.y = r.top + (i - 0.5) * cellHeight;
      const double dx = c.x - cx, dy = c.y - cy;
      c.shape = {dx - hw, dy + hh, dx - hw, dy - hh, dx + hw, dy - hh, dx + hw, dy + hh};
      cells_.push_back(c);
    }
  }
}

const GridCell* Grid::at(int r, int c) const {
  if (r < 1 || c < 1 || r > row || c > column) return nullptr;
  return &cells_[static_cast<size_t>((r - 1) * column + (c - 1))];
}

const GridCell* Grid::gridInPos(double x, double y) const {
  // Kept as doubles until the range test, since casting an out-of-range value to int is undefined.
  // With left 0 and 10-unit cells, x 10 is column 1 and x 0 is outside.
  const double fr = std::ceil((y - region.top) / gridH), fc = std::ceil((x - region.left) / gridW);
  if (!(fr >= 1 && fc >= 1 && fr <= row && fc <= column)) return nullptr;  // NaN falls out too
  return at(static_cast<int>(fr), static_cast<int>(fc));
}

std::vector<const GridCell*> Grid::getNeighbor(int r, int c, double size) const {
  int k = static_cast<int>(std::floor(size / gridW));
  if (k % 2 == 0) k += 1;
  // One ring beyond the odd width k: with 10-unit cells, size 30 gives k 3, h 2 and a 5 by 5
  // square.
  const int h = (k - 1) / 2 + 1;
  std::vector<const GridCell*> out;
  for (int i = r - h; i <= r + h; ++i)
    for (int j = c - h; j <= c + h; ++j)
      if (const GridCell* cell = at(i, j)) out.push_back(cell);
  return out;
}

bool Grid::check(const GridCell& p, const std::vector<const GridCell*>& cells, int sectors) const {
  return check(p, cells, sectors, realW);
}

bool Grid::check(const GridCell& p, const std::vector<const GridCell*>& cells, int sectors,
                 double rayLength) {
  if (sectors <= 0) return false;
  const double step = 360.0 / sectors;
  const GPoint centre{p.x, p.y};
  GPoint e{p.x + rayLength, p.y};
  for (int i = 1; i <= sectors; ++i) {
    const GPoint e2 = rotateAboutPoint(e, centre, step, false);
    GBox box;
    box.add(centre);
    box.add(e);
    box.add(e2);
    // Set only by a cell outside the box. One in the box but off the triangle changes nothing, so
    // a cell with no others around it is not on the rim.
    bool empty = false;
    for (const GridCell* c : cells) {
      if (c->id == p.id) continue;
      const GPoint q{c->x, c->y};
      if (box.contains(q)) {
        if (pInTriangle2(centre, e, e2, q)) {
          empty = false;
          break;
        }
      } else {
        empty = true;
      }
    }
    if (empty) return true;
    e = e2;
  }
  return false;
}
