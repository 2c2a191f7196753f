// The road pieces: every picture a course is built from, on which of the nine sheets it lies, its
// logical size and how it is drawn.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace levels {

// Sheet images are drawn at this many texels a logical unit (the level runtime shows a sheet at a
// quarter of its texel size).
constexpr double kTexelsPerUnit = 4;

struct Piece {
  std::string sheet;  // sheet name, also the sheet image's base name ("R-road_road")
  std::string name;   // sprite name on the sheet
  double w, h;        // logical units
  std::function<void(cairo_t*, double w, double h)> draw;
};

// The nine sheets, in a fixed order.
const std::vector<std::string>& sheetNames();
const std::vector<Piece>& pieces();
// Nothing when there is no such piece.
const Piece* findPiece(const std::string& sheet, const std::string& name);

// Ground strips: the road band is this deep from the strip's top edge, the strip's earth below it
// stays opaque down to its bottom edge.
constexpr double kRoadW = 200, kRoadH = 64, kRoadBand = 18;

}  // namespace levels
