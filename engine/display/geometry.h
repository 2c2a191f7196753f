// Points, boxes and 2D affine transforms in content units (y down, degrees clockwise).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

// Gives the display code its plane geometry: Box grows from an empty state by taking in points,
// and Affine maps points and boxes between coordinate spaces. Affine::trs builds a matrix from
// position, angle and scale, operator* chains two so that the right-hand one acts first, and
// inverse leads back. applyBox sends the four corners through apply and gathers them with
// Box::add, so a turned box comes back as the axis-aligned box around it.
struct Point {
  double x = 0, y = 0;
};

// Axis-aligned box; an empty box has xMin > xMax.
struct Box {
  // Starting inside out lets the first add set all four edges by min and max alone.
  double xMin = std::numeric_limits<double>::infinity();
  double yMin = std::numeric_limits<double>::infinity();
  double xMax = -std::numeric_limits<double>::infinity();
  double yMax = -std::numeric_limits<double>::infinity();

  bool empty() const { return xMin > xMax || yMin > yMax; }
  double width() const { return empty() ? 0 : xMax - xMin; }
  double height() const { return empty() ? 0 : yMax - yMin; }
  void add(Point p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void add(const Box& b) {
    // Adding the infinite corners of an empty box would stretch this one to infinity.
    if (b.empty()) return;
    add(Point{b.xMin, b.yMin});
    add(Point{b.xMax, b.yMax});
  }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this ∘ o : apply o first, then this
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  double det() const { return a * d - b * c; }
  bool invertible() const { return std::abs(det()) > 1e-12; }
  Affine inverse() const {
    double k = det();
    // A shape scaled to zero on one axis has no inverse; the all-zero matrix sends points to (0,
    // 0) instead of dividing by zero.
    if (std::abs(k) < 1e-12) return {0, 0, 0, 0, 0, 0};
    double ia = d / k, ib = -b / k, ic = -c / k, id = a / k;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // translate(x,y) * rotate(deg) * scale(sx,sy)
  static Affine trs(double x, double y, double deg, double sx, double sy) {
    // With y down, a positive angle turns clockwise: 90 degrees takes (1, 0) to (0, 1).
    double r = deg * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  Box applyBox(const Box& bx) const {
    Box out;
    if (bx.empty()) return out;
    out.add(apply({bx.xMin, bx.yMin}));
    out.add(apply({bx.xMax, bx.yMin}));
    out.add(apply({bx.xMin, bx.yMax}));
    out.add(apply({bx.xMax, bx.yMax}));
    return out;
  }
};

}  // namespace eng
