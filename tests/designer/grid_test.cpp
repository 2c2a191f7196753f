// The paint grid: cell lookup, eraser neighbourhoods and the rim of a painting.
#include "game/libs/grid.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The designer's canvas: 460 x 270 units at (10, 7) in 10-unit cells.
Grid canvasGrid() { return Grid({10, 7, 460, 270}, 10, 10); }

// Rows and columns count from 1, and the block must fit in the grid. The pointers come from g, so
// g has to outlive the result.
std::vector<const GridCell*> block(const Grid& g, int r0, int c0, int rows, int cols) {
  std::vector<const GridCell*> out;
  for (int r = r0; r < r0 + rows; ++r)
    for (int c = c0; c < c0 + cols; ++c) out.push_back(g.at(r, c));
  return out;
}

// Judges each cell against the whole painting and keeps the row and column of those that check()
// puts on the rim.
std::set<std::pair<int, int>> boundary(const Grid& g, const std::vector<const GridCell*>& cells) {
  std::set<std::pair<int, int>> out;
  for (const GridCell* c : cells)
    if (g.check(*c, cells, 10, 480)) out.insert({c->row, c->column});
  return out;
}

}  // namespace

// 270 / 10 gives 27 rows and 460 / 10 gives 46 columns, 1242 cells together. The first centre is
// half a cell in from the corner: 10 + 5 and 7 + 5. Its square is measured from the canvas centre,
// so the left side is 10 - 240 = -230 and the lower one 17 - 142 = -125.
TEST(PaintGrid, CanvasHas27RowsOf46CellsWithCentresAndSquares) {
  Grid g = canvasGrid();
  EXPECT_EQ(g.row, 27);
  EXPECT_EQ(g.column, 46);
  ASSERT_EQ(g.cells().size(), 1242u);
  EXPECT_EQ(g.cells().back().id, 1242);
  const GridCell* first = g.at(1, 1);
  EXPECT_DOUBLE_EQ(first->x, 15);
  EXPECT_DOUBLE_EQ(first->y, 12);
  // Lower-left, upper-left, upper-right, lower-right from the canvas centre (240, 142).
  const std::array<double, 8> square{-230, -125, -230, -135, -220, -135, -220, -125};
  EXPECT_EQ(first->shape, square);
}

// A point on the outer left or top edge has no cell before it and finds none, while the far corner
// (470, 277) still belongs to the last cell. (240, 142) is in row 14 and on the right edge of
// column 23, hence 13 * 46 + 23.
TEST(PaintGrid, PointsFindTheirCellAndEdgesBelongToTheCellBefore) {
  Grid g = canvasGrid();
  struct Case {
    double x, y;
    int id;  // 0: none
  } cases[] = {{10, 7, 0},       {10.001, 7.001, 1},      {470, 277, 1242}, {470.01, 100, 0},
               {100, 277.01, 0}, {9.99, 100, 0},          {20, 17, 1},      {20.01, 17, 2},
               {20, 17.01, 47},  {240, 142, 13 * 46 + 23}};
  for (const Case& c : cases) {
    const GridCell* cell = g.gridInPos(c.x, c.y);
    EXPECT_EQ(cell ? cell->id : 0, c.id) << c.x << "," << c.y;
  }
}

// The reach is one cell each way below 20 units and grows by one at 20, 40 and 60, giving blocks
// of 3, 5, 7 and 9 cells a side. At the corner the 3 x 3 block loses a row and a column, which
// leaves ids 1, 2, 47 and 48.
TEST(PaintGrid, EraserNeighbourhoodGrowsWithTheBrushAndClipsAtTheEdge) {
  Grid g = canvasGrid();
  auto corner = g.getNeighbor(1, 1, 16);
  ASSERT_EQ(corner.size(), 4u);
  EXPECT_EQ(corner[0]->id, 1);
  EXPECT_EQ(corner[1]->id, 2);
  EXPECT_EQ(corner[2]->id, 47);
  EXPECT_EQ(corner[3]->id, 48);
  auto five = g.getNeighbor(10, 10, 20);
  ASSERT_EQ(five.size(), 25u);
  EXPECT_EQ(five.front()->row, 8);
  EXPECT_EQ(five.front()->column, 8);
  EXPECT_EQ(five.back()->row, 12);
  EXPECT_EQ(five.back()->column, 12);
  struct Case {
    double size;
    size_t cells;
  } sizes[] = {{19.2, 9}, {19.99, 9}, {20, 25}, {39.9, 25}, {40, 49}, {59, 49}, {60, 81}};
  for (const Case& c : sizes) EXPECT_EQ(g.getNeighbor(10, 10, c.size).size(), c.cells) << c.size;
}

TEST(PaintGrid, FiveByFiveBlockHasAllButTheMiddleColumnsInnerCellsOnItsRim) {
  Grid g = canvasGrid();
  auto cells = block(g, 10, 10, 5, 5);
  auto rim = boundary(g, cells);
  // 25 cells less the three in the middle column. The inner cells of columns 11 and 13 count as
  // rim although painted cells surround them.
  EXPECT_EQ(rim.size(), 22u);
  for (int r = 11; r <= 13; ++r) EXPECT_EQ(rim.count({r, 12}), 0u) << r;
}

TEST(PaintGrid, FullCanvasHas192RimCells) {
  Grid g = canvasGrid();
  auto cells = block(g, 1, 1, 27, 46);
  // The outer ring has 2 * 46 + 2 * 27 - 4 = 142 cells. The other 50 fit the pattern of the small
  // block: two columns of 25 inner cells.
  EXPECT_EQ(boundary(g, cells).size(), 192u);
}

TEST(PaintGrid, LoneCellIsNoRimAndTwoCellsAreBoth) {
  Grid g = canvasGrid();
  std::vector<const GridCell*> one{g.at(5, 5)};
  EXPECT_TRUE(boundary(g, one).empty());
  std::vector<const GridCell*> two{g.at(5, 5), g.at(5, 9)};
  EXPECT_EQ(boundary(g, two).size(), 2u);
}
