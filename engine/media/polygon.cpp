// Simple polygons and ear-clipping triangulation.
#include "engine/media/polygon.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Twice the signed area of the triangle o, a, b: positive when the turn is clockwise on screen (y
// down). For (0,0), (1,0), (0,1) it is 1.
double cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double dist2(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Collinear within a tolerance relative to the edge lengths, so that scaled outlines whose points
// were exactly on a line still count as such.
bool collinear(Point a, Point b, Point c) {
  double ab = std::sqrt(dist2(a, b)), bc = std::sqrt(dist2(b, c));
  // The cross product equals |ab| * |bc| * sine of the turn, so this limits the sine whatever the
  // scale. A zero-length edge makes both sides 0 and counts as collinear, and so does an edge
  // folding straight back.
  return std::abs(cross(a, b, c)) <= 1e-9 * ab * bc;
}

int sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Only a bounding-box test: p must already be known to lie on the line through a and b.
bool onSegment(Point a, Point b, Point p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Whether segments ab and cd share any point.
bool segmentsMeet(Point a, Point b, Point c, Point d) {
  // Each sign tells on which side of one segment an end of the other lies. Opposite sides both
  // ways is a true crossing; a zero means an end on the other's line, which counts only if it also
  // falls within that segment.
  int d1 = sign(cross(a, b, c)), d2 = sign(cross(a, b, d));
  int d3 = sign(cross(c, d, a)), d4 = sign(cross(c, d, b));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  if (d1 == 0 && onSegment(a, b, c)) return true;
  if (d2 == 0 && onSegment(a, b, d)) return true;
  if (d3 == 0 && onSegment(c, d, a)) return true;
  if (d4 == 0 && onSegment(c, d, b)) return true;
  return false;
}

// Inside or on the triangle abc whose orientation sign is s.
bool inTriangle(Point p, Point a, Point b, Point c, int s) {
  // Multiplying by s lets one test serve both windings.
  return s * cross(a, b, p) >= 0 && s * cross(b, c, p) >= 0 && s * cross(c, a, p) >= 0;
}

}  // namespace

// The shoelace sum, with the last point joined to the first. Positive is clockwise on screen (y
// down): (0,0), (1,0), (1,1), (0,1) gives 2 / 2 = 1. No points give 0.
double signedArea(const std::vector<Point>& pts) {
  double s = 0;
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const Point& a = pts[i];
    const Point& b = pts[(i + 1) % n];
    s += a.x * b.y - b.x * a.y;
  }
  return s / 2;
}

// Welds close points, then drops collinear ones, and repeats until a round changes nothing, since
// removing a point can bring others within welding distance. The result may have fewer than three
// points; fromPoints tests for that.
std::vector<Point> cleanOutline(std::vector<Point> pts, double weld) {
  double weld2 = weld * weld;
  bool changed = true;
  while (changed && !pts.empty()) {
    changed = false;
    std::vector<Point> out;
    out.reserve(pts.size());
    for (const Point& p : pts) {
      // Measured from the last point kept, not the last one read, so a chain of tiny steps is not
      // swallowed whole: with weld 1 and x = 0, 0.6, 1.2, the middle point goes and 1.2 stays.
      if (!out.empty() && dist2(out.back(), p) <= weld2) {
        changed = true;
        continue;
      }
      out.push_back(p);
    }
    // The outline closes by itself, so a repeated first point at the end is dropped here.
    while (out.size() > 1 && dist2(out.back(), out.front()) <= weld2) {
      out.pop_back();
      changed = true;
    }
    pts.swap(out);
    if (pts.size() < 3) break;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3;) {
      size_t n = pts.size();
      const Point& a = pts[(i + n - 1) % n];
      const Point& c = pts[(i + 1) % n];
      if (collinear(a, pts[i], c)) {
        pts.erase(pts.begin() + static_cast<long>(i));
        changed = true;
        // The point before has a new neighbour now and must be tested again.
        if (i > 0) --i;
      } else {
        ++i;
      }
    }
  }
  return pts;
}

bool isSimpleOutline(const std::vector<Point>& pts) {
  size_t n = pts.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    Point a = pts[i], b = pts[(i + 1) % n];
    if (dist2(a, b) == 0) return false;
    // The next edge must not fold back over this one.
    Point c = pts[(i + 2) % n];
    // Zero cross with a positive dot product means c lies back towards a: for (0,0), (4,0), (2,0)
    // the product is (-2) * (-4) = 8. A straight continuation gives a negative product and is
    // allowed.
    if (cross(a, b, c) == 0 && (c.x - b.x) * (a.x - b.x) + (c.y - b.y) * (a.y - b.y) > 0)
      return false;
    // Starts at i + 2 because adjacent edges share an end and would always meet; each other pair
    // is tested once.
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours across the closing point
      if (segmentsMeet(a, b, pts[j], pts[(j + 1) % n])) return false;
    }
  }
  return true;
}

// Cuts off one ear at a time from `v`, the list of corners still left. The triangles are indices
// into `pts`, at most n - 2 of them, and clipped ears keep the outline's winding.
std::vector<std::array<int, 3>> triangulateOutline(const std::vector<Point>& pts) {
  std::vector<std::array<int, 3>> tris;
  int n = static_cast<int>(pts.size());
  if (n < 3) return tris;
  int s = signedArea(pts) >= 0 ? 1 : -1;
  std::vector<int> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
  tris.reserve(static_cast<size_t>(n - 2));

  auto isEar = [&](size_t k) {
    size_t m = v.size();
    int ia = v[(k + m - 1) % m], ib = v[k], ic = v[(k + 1) % m];
    const Point &a = pts[static_cast<size_t>(ia)], &b = pts[static_cast<size_t>(ib)],
                &c = pts[static_cast<size_t>(ic)];
    // A reflex or flat corner cannot be an ear.
    if (s * cross(a, b, c) <= 0) return false;
    for (size_t j = 0; j < m; ++j) {
      int iv = v[j];
      if (iv == ia || iv == ib || iv == ic) continue;
      const Point& p = pts[static_cast<size_t>(iv)];
      // A point that coincides with a corner of the ear belongs to another part of the outline.
      if ((p.x == a.x && p.y == a.y) || (p.x == c.x && p.y == c.y)) continue;
      if (inTriangle(p, a, b, c, s)) return false;
    }
    return true;
  };

  size_t k = 0;
  while (v.size() > 3) {
    size_t m = v.size();
    bool clipped = false;
    // k moves on only after a failed try. After a cut the break skips the step, and k already
    // names the corner that slid into the gap.
    for (size_t tries = 0; tries < m; ++tries, k = (k + 1) % m) {
      if (isEar(k)) {
        tris.push_back({v[(k + m - 1) % m], v[k], v[(k + 1) % m]});
        v.erase(v.begin() + static_cast<long>(k));
        if (k >= v.size()) k = 0;
        clipped = true;
        break;
      }
    }
    if (clipped) continue;
    // Only rounding can leave no ear: drop a flat corner if there is one, otherwise clip the
    // sharpest convex corner so the loop always ends.
    size_t best = 0;
    double bestCross = -INFINITY;
    bool flat = false;
    for (size_t j = 0; j < m; ++j) {
      const Point& a = pts[static_cast<size_t>(v[(j + m - 1) % m])];
      const Point& b = pts[static_cast<size_t>(v[j])];
      const Point& c = pts[static_cast<size_t>(v[(j + 1) % m])];
      double cr = s * cross(a, b, c);
      if (collinear(a, b, c)) {
        best = j;
        flat = true;
        break;
      }
      if (cr > bestCross) {
        bestCross = cr;
        best = j;
      }
    }
    // A flat corner covers no area and goes without a triangle, so the result can hold fewer than
    // n - 2.
    if (!flat) tris.push_back({v[(best + m - 1) % m], v[best], v[(best + 1) % m]});
    v.erase(v.begin() + static_cast<long>(best));
    k = best < v.size() ? best : 0;
  }
  const Point &a = pts[static_cast<size_t>(v[0])], &b = pts[static_cast<size_t>(v[1])],
              &c = pts[static_cast<size_t>(v[2])];
  if (cross(a, b, c) != 0) tris.push_back({v[0], v[1], v[2]});
  return tris;
}

// Averages the centres of the triangles each edge makes with the origin, weighted by signed area,
// so winding cancels out. `a` is twice the area, hence the 3 in the divisor. Without area it falls
// back on the first point, or (0, 0) for no points.
Point areaCentre(const std::vector<Point>& pts) {
  double a = 0, cx = 0, cy = 0;
  for (size_t i = 0, n = pts.size(); i < n; ++i) {
    const Point &p = pts[i], &q = pts[(i + 1) % n];
    const double c = p.x * q.y - q.x * p.y;
    a += c;
    cx += (p.x + q.x) * c;
    cy += (p.y + q.y) * c;
  }
  if (std::abs(a) < 1e-12) return pts.empty() ? Point{} : pts.front();
  return {cx / (3 * a), cy / (3 * a)};
}

std::vector<Point> simplifyOutline(std::vector<Point> pts, double areaShare, double centreShare) {
  if (pts.size() <= 3 || !isSimpleOutline(pts)) return pts;
  // Area and centre are those of the original outline, so the error cannot build up over many
  // removals. With areaShare 0.02 and area 100, each accepted outline stays between 98 and 102.
  const double area = signedArea(pts);
  const Point centre = areaCentre(pts);
  double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (const Point& p : pts) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  const double size = std::hypot(x1 - x0, y1 - y0);
  auto within = [&](const std::vector<Point>& cand) {
    const Point c = areaCentre(cand);
    return std::abs(signedArea(cand) - area) <= areaShare * std::abs(area) &&
           std::hypot(c.x - centre.x, c.y - centre.y) <= centreShare * size;
  };
  while (pts.size() > 3) {
    const size_t n = pts.size();
    // Candidates by the area of the triangle each point makes with its neighbours.
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < n; ++i)
      order.push_back({std::abs(cross(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])), i});
    // Smallest triangle first, so the point that changes the area least is tried first. One
    // removal changes its neighbours' weights, so the list is built anew each round.
    std::sort(order.begin(), order.end());
    bool removed = false;
    for (const auto& [weight, i] : order) {
      std::vector<Point> cand = pts;
      cand.erase(cand.begin() + static_cast<long>(i));
      if (!within(cand) || !isSimpleOutline(cand)) continue;
      pts = std::move(cand);
      removed = true;
      break;
    }
    if (!removed) break;
  }
  return pts;
}

std::vector<Point> convexHull(std::vector<Point> pts) {
  // Non-finite points must go before the sort: a NaN would break the ordering std::sort relies on.
  pts.erase(
      std::remove_if(pts.begin(), pts.end(),
                     [](const Point& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); }),
      pts.end());
  std::sort(pts.begin(), pts.end(),
            [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Equal points are adjacent after the sort, which std::unique needs.
  pts.erase(std::unique(pts.begin(), pts.end(),
                        [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }),
            pts.end());
  if (pts.size() < 3) return pts;
  std::vector<Point> h(2 * pts.size());
  size_t k = 0;
  // First chain, from the leftmost point to the rightmost. Points that do not make a strictly
  // positive turn are popped, so (1,0) between (0,0) and (2,0) disappears.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // Second chain, back to the leftmost point; t keeps it from popping the first one.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
    h[k++] = pts[i - 1];
  }
  // The way back ends on the starting point, so that repeat is cut off. Points all on one line
  // leave just the two ends.
  h.resize(k - 1);
  return h;
}

std::optional<Polygon> Polygon::fromFlat(const std::vector<double>& xy) {
  if (xy.size() % 2 != 0) return std::nullopt;
  std::vector<Point> pts;
  pts.reserve(xy.size() / 2);
  for (size_t i = 0; i + 1 < xy.size(); i += 2) pts.push_back({xy[i], xy[i + 1]});
  return fromPoints(std::move(pts));
}

// Establishes what the other methods rely on: finite points, at least three, no crossing edges and
// some area. Finiteness is tested first because NaN comparisons would slip through the later
// tests.
std::optional<Polygon> Polygon::fromPoints(std::vector<Point> pts) {
  for (const Point& p : pts)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  pts = cleanOutline(std::move(pts));
  if (pts.size() < 3 || !isSimpleOutline(pts) || eng::signedArea(pts) == 0) return std::nullopt;
  return Polygon(std::move(pts));
}

// The qualifier is needed: inside the class the bare name finds this member and not the free
// function.
double Polygon::signedArea() const { return eng::signedArea(pts_); }

double Polygon::area() const { return std::abs(signedArea()); }

// Each turn must go the way of the winding; straight corners pass. Turns alone settle it only
// because the outline does not cross itself.
bool Polygon::isConvex() const {
  size_t n = pts_.size();
  int s = signedArea() >= 0 ? 1 : -1;
  for (size_t i = 0; i < n; ++i)
    if (s * cross(pts_[i], pts_[(i + 1) % n], pts_[(i + 2) % n]) < 0) return false;
  return true;
}

// Points on the boundary count as inside. Otherwise a ray to the right flips `inside` at each edge
// it crosses, and an odd number of crossings means inside.
bool Polygon::contains(Point p) const {
  size_t n = pts_.size();
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point &a = pts_[i], &b = pts_[j];
    if (cross(a, b, p) == 0 && onSegment(a, b, p)) return true;
    // The half-open comparison counts a corner level with p once where the outline passes through
    // it, and skips horizontal edges, so the division never meets b.y == a.y.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

void Polygon::scale(double factor, Point about) { scale(factor, factor, about); }

// With factor 2 about 4, x = 10 goes to 16. One negative factor mirrors the outline and flips its
// winding; the points are not checked again afterwards.
void Polygon::scale(double sx, double sy, Point about) {
  for (Point& p : pts_) {
    p.x = about.x + (p.x - about.x) * sx;
    p.y = about.y + (p.y - about.y) * sy;
  }
}

void Polygon::move(double dx, double dy) {
  for (Point& p : pts_) {
    p.x += dx;
    p.y += dy;
  }
}

std::vector<Polygon> Polygon::triangulate() const {
  std::vector<Polygon> out;
  // Built by the constructor and not by fromPoints, so thin triangles are neither cleaned nor
  // dropped.
  for (const auto& t : triangulateOutline(pts_))
    out.push_back(Polygon({pts_[static_cast<size_t>(t[0])], pts_[static_cast<size_t>(t[1])],
                           pts_[static_cast<size_t>(t[2])]}));
  return out;
}

std::vector<double> Polygon::flat() const {
  std::vector<double> out;
  out.reserve(pts_.size() * 2);
  for (const Point& p : pts_) {
    out.push_back(p.x);
    out.push_back(p.y);
  }
  return out;
}

// Same shape with the opposite winding, starting from the last point; the sign of its area flips.
std::vector<double> Polygon::reversedFlat() const {
  std::vector<double> out;
  out.reserve(pts_.size() * 2);
  for (auto it = pts_.rbegin(); it != pts_.rend(); ++it) {
    out.push_back(it->x);
    out.push_back(it->y);
  }
  return out;
}

}  // namespace eng
