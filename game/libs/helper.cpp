// Distances, angles, boxes, polygons and triangles in screen coordinates (y down, degrees).
#include "game/libs/helper.h"

#include <cmath>

#include "engine/media/outline.h"
#include "engine/media/picture.h"
#include "engine/runtime/runtime.h"

// Answers geometry questions about points, boxes, polygons and triangles, and resizes display
// objects. The three isPointInPolygon forms differ only in how they fetch a vertex and share
// evenOdd. getFilePolygonShape turns a picture's traced outline into a flat x, y list, the layout
// one of those forms reads. Apart from sizeTo and the debug dots, nothing here changes an object.
double lengthOf(GPoint a, GPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::optional<double> getAngle(GPoint a, GPoint b) {
  const double d = lengthOf(a, b);
  if (d == 0) return std::nullopt;
  // Positive when b is higher on screen. From (0, 0), a move to (0, -10) gives 90, to (10, -10)
  // gives 135 and to (10, 10) gives -135.
  const double dy = a.y - b.y;
  const double sign = dy / std::abs(dy);  // NaN when level, on purpose: it fails every comparison
  return std::acos((a.x - b.x) / d) * 180.0 / M_PI * sign;
}

GPoint getWorldPos2(const eng::DisplayObject& obj, bool roundUp) {
  const eng::Box b = obj.contentBounds();
  GPoint p{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  if (roundUp) p = {std::ceil(p.x), std::ceil(p.y)};
  return p;
}

bool checkPointInBox(GPoint p, const GBox& box) { return checkPointInBox2(p.x, p.y, box); }

bool checkPointInBox2(double x, double y, const GBox& box) {
  return x >= box.xMin && x <= box.xMax && y >= box.yMin && y <= box.yMax;
}

namespace {

template <class At>
bool evenOdd(size_t n, At at, GPoint p) {
  bool inside = false;
  if (n == 0) return false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const GPoint vi = at(i), vj = at(j);
    // The y range leaves out one end, so a vertex where the outline carries on downwards counts
    // once, and a level edge never passes, which keeps the division from hitting zero. In a 10 by
    // 10 square at the origin, (5, 5) has one crossing on its left, so it is inside.
    if (((vi.y < p.y && p.y <= vj.y) || (vj.y < p.y && p.y <= vi.y)) &&
        (vi.x <= p.x || vj.x <= p.x) && vi.x + (p.y - vi.y) / (vj.y - vi.y) * (vj.x - vi.x) < p.x) {
      inside = !inside;
    }
  }
  return inside;
}

}  // namespace

bool isPointInPolygon(const std::vector<double>& flat, GPoint p) {
  return evenOdd(
      flat.size() / 2,
      [&](size_t i) {
        return GPoint{flat[2 * i], flat[2 * i + 1]};
      },
      p);
}

bool isPointInPolygon(const std::vector<GPoint>& pts, GPoint p) {
  return evenOdd(
      pts.size(), [&](size_t i) { return pts[i]; }, p);
}

bool isPointInPolygon(const eng::Group& group, GPoint p) {
  const auto& kids = group.children();
  return evenOdd(
      kids.size(),
      [&](size_t i) {
        return GPoint{kids[i]->x, kids[i]->y};
      },
      p);
}

double clamp(double value, double low, double high) {
  if (value < low) return low;
  // NaN fails both tests and comes out as high.
  if (value < high) return value;
  return high;
}

GPoint rotateAboutPoint(GPoint point, GPoint centre, double degrees, bool round) {
  const double dx = point.x - centre.x, dy = point.y - centre.y;
  const double t = degrees * M_PI / 180.0;
  // With y down, positive degrees turn clockwise on screen: (1, 0) about the origin by 90 goes to
  // (0, 1).
  GPoint r{centre.x + dx * std::cos(t) - dy * std::sin(t),
           centre.y + dx * std::sin(t) + dy * std::cos(t)};
  if (round) r = {std::round(r.x), std::round(r.y)};
  return r;
}

bool pInTriangle2(GPoint a, GPoint b, GPoint c, GPoint p) {
  const double A = 0.5 * (-b.y * c.x + a.y * (c.x - b.x) + a.x * (b.y - c.y) + b.x * c.y);
  // Flipping by the sign of the area makes either winding work. For (0, 0), (4, 0), (0, 4) and p
  // (1, 1), A is 8, u and v are 4, and 8 < 16 puts p inside.
  const double s = A < 0 ? -1 : 1;
  const double u = (a.y * c.x - a.x * c.y + (c.y - a.y) * p.x + (a.x - c.x) * p.y) * s;
  const double v = (a.x * b.y - a.y * b.x + (a.y - b.y) * p.x + (b.x - a.x) * p.y) * s;
  return u > 0 && v > 0 && u + v < 2 * A * s;
}

std::vector<double> getFilePolygonShape(const eng::Image* sketch, bool debug) {
  std::vector<double> out;
  if (!sketch) return out;
  const std::string file = "assets/images/paint/sketch/" + sketch->name + ".png";
  std::vector<double> pts = eng::tracePictureOutline(file, 8);
  const double shownW = sketch->width * sketch->xScale, shownH = sketch->height * sketch->yScale;
  // Texels of the traced variant -> its logical units -> the template as shown, whatever the
  // variant in use and whatever the outline picture's own size.
  double fx = 1, fy = 1;
  const eng::PictureVariant variant = eng::pictureVariant(file);
  const double factor = variant.factor > 0 ? variant.factor : 1;
  int texW = 0, texH = 0;
  if (!variant.fullPath.empty() && eng::pictureSize(variant.fullPath, &texW, &texH) && texW > 0 &&
      texH > 0) {
    // This comes to shownW / texW: 800 texels at factor 2, shown 200 wide, give 200 / 400 / 2 =
    // 0.25.
    fx = shownW / (texW / factor) / factor;
    fy = shownH / (texH / factor) / factor;
  } else {
    fx = sketch->fields.value("scaleRatioX", 1.0) / factor;
    fy = sketch->fields.value("scaleRatioY", 1.0) / factor;
  }
  out.reserve(pts.size());
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    // Half the shown size is taken off because the sketch's x and y are its centre.
    out.push_back(pts[i] * fx + sketch->x - shownW / 2);
    out.push_back(pts[i + 1] * fy + sketch->y - shownH / 2);
  }
  eng::Group* holder = sketch->parent() ? sketch->parent()->parent() : nullptr;
  if (debug && holder) {
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
      auto dot = eng::newCircle(out[i] * 4, out[i + 1] * 4, 5, holder);
      dot->setFillColor(1, 0, 0);
    }
  }
  return out;
}

void sizeTo(eng::DisplayObject& o, double w, double h) {
  if (auto* img = dynamic_cast<eng::Image*>(&o)) {
    img->width = w;
    img->height = h;
    return;
  }
  // The scale is replaced, not multiplied: local width 50 and w 100 give xScale 2. An axis without
  // extent keeps its scale, which avoids dividing by zero.
  eng::Box b = o.localBounds();
  if (b.width() > 0) o.xScale = w / b.width();
  if (b.height() > 0) o.yScale = h / b.height();
}
