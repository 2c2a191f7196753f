// Polygons from outlines: construction, simplicity, transforms and ear-clipping triangulation.
#include "engine/media/polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "tests/physics/star_outline.h"

namespace {

using eng::Point;
using eng::Polygon;

double cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

std::vector<double> reversedPairs(std::vector<double> xy) {
  std::vector<double> out;
  for (size_t i = xy.size(); i >= 2; i -= 2) {
    out.push_back(xy[i - 2]);
    out.push_back(xy[i - 1]);
  }
  return out;
}

TEST(Polygon, DropsPointsCollinearWithTheirNeighbours) {
  // A square traced with a point in the middle of every side and a repeated corner.
  auto p = Polygon::fromFlat({0, 0, 5, 0, 10, 0, 10, 0, 10, 5, 10, 10, 5, 10, 0, 10, 0, 5});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->size(), 4u);
  EXPECT_DOUBLE_EQ(p->area(), 100);
  EXPECT_TRUE(p->isConvex());
}

TEST(Polygon, RejectsOutlinesThatCannotFormAPolygon) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<double> xy;
  } cases[] = {
      {"one point", {3, 4}},
      {"two points", {0, 0, 10, 0}},
      {"all on a line", {0, 0, 5, 5, 10, 10, 20, 20}},
      {"the same point four times", {1, 1, 1, 1, 1, 1, 1, 1}},
      {"bow-tie", {0, 0, 10, 10, 10, 0, 0, 10}},
      {"figure eight touching in a point", {0, 0, 10, 0, 5, 5, 10, 10, 0, 10, 5, 5}},
      {"not a number", {0, 0, 10, 0, nan, 10}},
      {"odd number of values", {0, 0, 10, 0, 10, 10, 0}},
  };
  for (const auto& c : cases) EXPECT_FALSE(Polygon::fromFlat(c.xy)) << c.what;
}

TEST(Polygon, SimplicityCheck) {
  EXPECT_FALSE(eng::isSimpleOutline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}));
  EXPECT_TRUE(eng::isSimpleOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  // A concave arrow is still simple.
  EXPECT_TRUE(eng::isSimpleOutline({{0, 0}, {10, 5}, {0, 10}, {3, 5}}));
}

TEST(Polygon, ScaleAboutAPointThenMoveCentresAStickerOutline) {
  // An outline in texels of a 2x picture (r = 0.5) whose logical size is 40 x 20: scaled by
  // 0.25 * scale * r about (w / 2r, h / 2r) and moved back by that point, a texel p lands on
  // (p * r - w / 2) * 0.25 * scale.
  const double r = 0.5, scale = 2, w = 40, h = 20;
  auto p = Polygon::fromFlat({0, 0, 80, 0, 80, 40, 0, 40});
  ASSERT_TRUE(p);
  p->scale(0.25 * scale * r, {w / (2 * r), h / (2 * r)});
  p->move(-w / (2 * r), -h / (2 * r));
  std::vector<double> want;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {80.0, 0.0}, {80.0, 40.0}, {0.0, 40.0}}) {
    want.push_back((x * r - w / 2) * 0.25 * scale);
    want.push_back((y * r - h / 2) * 0.25 * scale);
  }
  auto got = p->flat();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
}

TEST(Polygon, ReversedVertexListing) {
  auto p = Polygon::fromFlat({0, 0, 4, 0, 4, 3});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->reversedFlat(), (std::vector<double>{4, 3, 4, 0, 0, 0}));
}

// Outlines a triangulation can get wrong: reflex chains, a vertex lying on a later diagonal,
// spiral arms and comb teeth.
const std::vector<std::vector<double>> kConcave = {
    {0, 0, 30, 0, 30, 10, 10, 10, 10, 30, 0, 30},                       // L
    {0, 0, 30, 0, 30, 30, 20, 30, 20, 10, 10, 10, 10, 30, 0, 30},       // U
    {0, 0, 40, 0, 40, 30, 35, 5, 30, 30, 25, 5, 20, 30, 15, 5, 10, 30,  // comb
     5, 5, 0,  30},
    {10, 0, 13, 7, 20, 8, 14, 12, 16, 20, 10, 15, 4, 20, 6, 12, 0, 8, 7, 7},  // star
    {0, 0, 10, 0, 10, 10, 5, 5, 0, 10},                                       // dented square
    {0,  0,  60, 0,  60, 60, 10, 60, 10, 20, 40, 20, 40, 40,
     30, 40, 30, 30, 20, 30, 20, 50, 50, 50, 50, 10, 0,  10},  // spiral
};

TEST(Polygon, TriangulationCoversAConcavePolygonExactlyInEitherWinding) {
  for (size_t c = 0; c < kConcave.size(); ++c) {
    for (bool reversed : {false, true}) {
      auto poly = Polygon::fromFlat(reversed ? reversedPairs(kConcave[c]) : kConcave[c]);
      ASSERT_TRUE(poly) << c;
      ASSERT_FALSE(poly->isConvex()) << c;
      auto tris = poly->triangulate();
      EXPECT_EQ(tris.size(), poly->size() - 2) << c;
      double sum = 0;
      for (const auto& t : tris) {
        ASSERT_EQ(t.size(), 3u);
        const auto& v = t.points();
        // Same winding as the outline, so the reversal for the physics fixtures is uniform.
        EXPECT_GT(t.signedArea() * poly->signedArea(), 0) << c;
        sum += t.area();
        Point centroid{(v[0].x + v[1].x + v[2].x) / 3, (v[0].y + v[1].y + v[2].y) / 3};
        EXPECT_TRUE(poly->contains(centroid)) << c;
        // No outline point lies strictly inside a triangle.
        for (const Point& q : poly->points()) {
          double s = t.signedArea() > 0 ? 1 : -1;
          bool strictlyInside = s * cross(v[0], v[1], q) > 1e-9 &&
                                s * cross(v[1], v[2], q) > 1e-9 && s * cross(v[2], v[0], q) > 1e-9;
          EXPECT_FALSE(strictlyInside) << c;
        }
      }
      EXPECT_NEAR(sum, poly->area(), 1e-9 * poly->area()) << c;
    }
  }
}

TEST(Polygon, TriangulatesATracedOutlineOfManyPoints) {
  // A wavy blob like a traced sticker: 72 points, alternately in and out.
  std::vector<double> xy;
  for (int i = 0; i < 72; ++i) {
    double a = i * 2 * M_PI / 72, rad = (i % 2 ? 30 : 22) + 5 * std::sin(3 * a);
    xy.push_back(50 + rad * std::cos(a));
    xy.push_back(50 + rad * std::sin(a));
  }
  auto poly = Polygon::fromFlat(xy);
  ASSERT_TRUE(poly);
  double sum = 0;
  for (const auto& t : poly->triangulate()) {
    EXPECT_GT(t.area(), 0);
    sum += t.area();
  }
  EXPECT_NEAR(sum, poly->area(), 1e-9 * poly->area());
}

TEST(Polygon, TriangulatesRandomStarShapedOutlines) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> count(3, 60);
  int built = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<double> xy;
    for (Point p : starOutline(rng, count(rng), 1, 50)) {
      xy.push_back(std::round(100 * p.x) / 4);  // on a grid, like traced texels
      xy.push_back(std::round(100 * p.y) / 4);
    }
    if (round % 2) xy = reversedPairs(xy);
    auto poly = Polygon::fromFlat(xy);
    if (!poly) continue;  // lined up or crossing after rounding
    ++built;
    double sum = 0;
    for (const auto& t : poly->triangulate()) {
      EXPECT_GT(t.signedArea() * poly->signedArea(), 0) << round;
      sum += t.area();
    }
    EXPECT_NEAR(sum, poly->area(), 1e-9 * poly->area()) << round;
  }
  EXPECT_GT(built, 250);
}

TEST(Polygon, ConvexHullLeavesOutInnerAndCollinearPoints) {
  auto h = eng::convexHull({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}, {0, 10}});
  EXPECT_EQ(h.size(), 4u);
  EXPECT_DOUBLE_EQ(eng::signedArea(h), 100);
}

TEST(Polygon, SimplifiedOutlineKeepsItsAreaAndCentreWithFewerPoints) {
  // A traced disc's stair steps, a wavy blob and random stars: fewer points, the area and its
  // centre within the shares asked for, still a simple outline.
  std::vector<std::vector<Point>> outlines;
  std::vector<Point> steps;
  for (int i = 0; i < 64; ++i) {
    double a = i * 2 * M_PI / 64;
    steps.push_back({std::round(40 * std::cos(a) / 4) * 4 + 0.5 * (i % 2),
                     std::round(30 * std::sin(a) / 4) * 4});
  }
  outlines.push_back(eng::cleanOutline(steps));
  std::vector<Point> blob;
  for (int i = 0; i < 72; ++i) {
    double a = i * 2 * M_PI / 72, rad = (i % 2 ? 30 : 22) + 5 * std::sin(3 * a);
    blob.push_back({50 + rad * std::cos(a), 50 + rad * std::sin(a)});
  }
  outlines.push_back(blob);
  std::mt19937 rng(7);
  for (int k = 0; k < 20; ++k) outlines.push_back(starOutline(rng, 40, 10, 60));
  for (size_t k = 0; k < outlines.size(); ++k) {
    SCOPED_TRACE(k);
    const std::vector<Point>& in = outlines[k];
    ASSERT_TRUE(eng::isSimpleOutline(in));
    std::vector<Point> out = eng::simplifyOutline(in, 0.015, 0.015);
    ASSERT_TRUE(eng::isSimpleOutline(out));
    EXPECT_LT(out.size(), in.size());
    double x0 = in[0].x, x1 = x0, y0 = in[0].y, y1 = y0;
    for (const Point& p : in) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const double area = std::abs(eng::signedArea(in));
    EXPECT_NEAR(std::abs(eng::signedArea(out)), area, 0.015 * area + 1e-9);
    const Point a = eng::areaCentre(in), b = eng::areaCentre(out);
    EXPECT_LE(std::hypot(a.x - b.x, a.y - b.y), 0.015 * std::hypot(x1 - x0, y1 - y0) + 1e-9);
  }
  // The disc's steps go: a smooth outline needs far fewer points than its traced one.
  EXPECT_LE(eng::simplifyOutline(outlines[0], 0.015, 0.015).size(), outlines[0].size() / 3);
}

TEST(Polygon, AreaCentreOfARectangleIsItsMiddle) {
  const std::vector<Point> rect{{2, 4}, {12, 4}, {12, 8}, {2, 8}};
  EXPECT_NEAR(eng::areaCentre(rect).x, 7, 1e-12);
  EXPECT_NEAR(eng::areaCentre(rect).y, 6, 1e-12);
  std::vector<Point> reversed(rect.rbegin(), rect.rend());
  EXPECT_NEAR(eng::areaCentre(reversed).x, 7, 1e-12);
}

}  // namespace
