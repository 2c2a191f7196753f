// Simple polygons: building from outline points, scaling, moving and ear-clipping triangulation.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/display/geometry.h"  // Required for: Point

namespace eng {

// A simple (non-self-intersecting) polygon of at least three points, none collinear with its
// neighbours. Either winding is accepted and kept as given.
class Polygon {
 public:
  // From x1, y1, x2, y2, ...: repeated points and points collinear with their neighbours are
  // dropped. Nothing when fewer than three points remain, a value is not finite, the list has an
  // odd length, or the outline crosses or touches itself.
  static std::optional<Polygon> fromFlat(const std::vector<double>& xy);
  static std::optional<Polygon> fromPoints(std::vector<Point> pts);

  const std::vector<Point>& points() const { return pts_; }
  size_t size() const { return pts_.size(); }
  // Shoelace sum / 2 in the coordinates as given: positive when the points turn counter-clockwise
  // with y up (clockwise on a y-down screen).
  double signedArea() const;
  double area() const;
  bool isConvex() const;
  bool contains(Point p) const;  // inside or on the outline

  // Scales every point by `factor` about `about`.
  void scale(double factor, Point about);
  void scale(double sx, double sy, Point about);
  void move(double dx, double dy);

  // Ear clipping; every triangle keeps the polygon's winding, and together they cover it exactly.
  std::vector<Polygon> triangulate() const;

  std::vector<double> flat() const;          // x1, y1, x2, y2, ...
  std::vector<double> reversedFlat() const;  // xn, yn, ..., x1, y1

 private:
  explicit Polygon(std::vector<Point> pts) : pts_(std::move(pts)) {}
  std::vector<Point> pts_;
};

// Drops repeated points (closer than `weld`) and points collinear with their neighbours, in a
// closed outline; what is left may have fewer than three points.
std::vector<Point> cleanOutline(std::vector<Point> pts, double weld = 0);
// Whether the closed outline neither crosses nor touches itself (at least three points).
bool isSimpleOutline(const std::vector<Point>& pts);
// Ear-clipping triangulation of a simple outline of either winding: triangles as indices into
// `pts`, each in the outline's own winding. Empty when the outline has fewer than three points.
std::vector<std::array<int, 3>> triangulateOutline(const std::vector<Point>& pts);
// Fewer points of a simple outline: points whose removal changes the enclosed area least go one by
// one while the area stays within `areaShare` of the outline's own and the centre of its area
// within `centreShare` of its size (the diagonal of its box), and the outline stays simple.
std::vector<Point> simplifyOutline(std::vector<Point> pts, double areaShare, double centreShare);
// The centre of the area a simple outline encloses (its first point when it encloses none).
Point areaCentre(const std::vector<Point>& pts);
// Convex hull, counter-clockwise with y up; collinear and repeated points are left out.
std::vector<Point> convexHull(std::vector<Point> pts);
double signedArea(const std::vector<Point>& pts);

}  // namespace eng
