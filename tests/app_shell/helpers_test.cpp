// Game state, grid layout and geometry helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "game/libs/helper.h"
#include "game/libs/layout.h"
#include "game/scene/data/game.h"

// Registering a second callback replaces the first instead of queueing behind it, so only `second`
// counts. onResume empties the slot, and repeating it on an empty slot changes nothing.
TEST(GameState, SuspendCallbackIsReplacedAndRemoved) {
  GameState g;
  int first = 0, second = 0;
  g.onSuspend([&] { ++first; });
  g.onSuspend([&] { ++second; });
  g.suspendCallback();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  g.onResume();
  EXPECT_FALSE(g.suspendCallback);
  g.onResume();
  EXPECT_FALSE(g.suspendCallback);
}

// The 800 stands for a motor speed left over from the previous drive; init has to bring it back to
// 0 as well as clear `stoped`.
TEST(GameState, InitAfterStopReactivatesAndRestartsTheRamp) {
  GameState g;
  g.init();
  g.carStartMotorSpeed = 800;
  g.stop();
  EXPECT_TRUE(g.stoped);
  g.init();
  EXPECT_FALSE(g.stoped);
  EXPECT_EQ(g.carStartMotorSpeed, 0);
  EXPECT_EQ(g.carMaxMotorSpeed, 1200);
}

// A 200 by 100 region split two by two gives cells of 100 by 50, so the first centre is (50, 25)
// and each slot takes 90% of its cell. Slots fill row by row; the fifth opens a second page,
// shifted by the page width of 480.
TEST(Layout, PagesOfTwoByTwo) {
  LayoutRegion r{0, 200, 0, 100, 2, 2};
  auto slots = layoutSetting(r, 5, 480);
  ASSERT_EQ(slots.size(), 5u);
  EXPECT_DOUBLE_EQ(slots[0].x, 50);
  EXPECT_DOUBLE_EQ(slots[0].y, 25);
  EXPECT_DOUBLE_EQ(slots[1].x, 150);
  EXPECT_DOUBLE_EQ(slots[2].y, 75);
  EXPECT_DOUBLE_EQ(slots[0].width, 90);
  EXPECT_DOUBLE_EQ(slots[0].height, 45);
  EXPECT_DOUBLE_EQ(slots[4].x, 480 + 50);
  EXPECT_DOUBLE_EQ(slots[4].y, 25);
  EXPECT_TRUE(layoutSetting(r, 0, 480).empty());
}

TEST(Geometry, GetAngle) {
  EXPECT_NEAR(*getAngle({0, 0}, {0, -10}), 90, 1e-9);
  EXPECT_NEAR(*getAngle({0, 0}, {0, 10}), -90, 1e-9);
  // Exactly leftwards yields NaN inside a filled optional, while coinciding points yield an empty
  // one, so has_value() alone does not prove a usable angle.
  EXPECT_TRUE(std::isnan(*getAngle({0, 0}, {-10, 0})));
  EXPECT_FALSE(getAngle({3, 3}, {3, 3}).has_value());
  EXPECT_LT(*getAngle({0, 0}, {-10, -1}), 10);  // up and to the left
  EXPECT_GT(*getAngle({0, 0}, {10, -1}), 170);  // up and to the right
}

TEST(Geometry, TriangleAndPolygonEdges) {
  GPoint a{0, 0}, b{10, 0}, c{0, 10};
  EXPECT_TRUE(pInTriangle2(a, b, c, {2, 2}));
  EXPECT_TRUE(pInTriangle2(a, c, b, {2, 2}));   // either winding
  EXPECT_FALSE(pInTriangle2(a, b, c, {5, 0}));  // on an edge
  EXPECT_FALSE(pInTriangle2(a, b, c, {0, 0}));  // a corner
  EXPECT_FALSE(pInTriangle2(a, a, a, {0, 0}));

  // A diamond whose left and right vertices lie on the ray y = 5.
  std::vector<double> diamond{5, 0, 10, 5, 5, 10, 0, 5};
  // A vertex on the ray belongs to two edges; counting it twice would make this inside point look
  // outside.
  EXPECT_TRUE(isPointInPolygon(diamond, {5, 5}));
  EXPECT_TRUE(isPointInPolygon(diamond, {8, 5}));
  EXPECT_FALSE(isPointInPolygon(diamond, {50, 5}));
  EXPECT_FALSE(isPointInPolygon(diamond, {-1, 5}));
  std::vector<double> odd = diamond;
  // A trailing coordinate without a partner is ignored.
  odd.push_back(99);
  EXPECT_TRUE(isPointInPolygon(odd, {5, 5}));
  std::vector<GPoint> pts{{5, 0}, {10, 5}, {5, 10}, {0, 5}};
  EXPECT_TRUE(isPointInPolygon(pts, {5, 2}));
}

TEST(Geometry, ClampRotateBox) {
  EXPECT_EQ(clamp(5, 0, 3), 3);
  EXPECT_EQ(clamp(-1, 0, 3), 0);
  EXPECT_EQ(clamp(2, 0, 3), 2);
  GPoint r = rotateAboutPoint({10, 0}, {0, 0}, 90, false);
  EXPECT_NEAR(r.x, 0, 1e-9);
  EXPECT_NEAR(r.y, 10, 1e-9);  // clockwise on screen
  // Turning by 0 degrees isolates the last argument, which makes the result whole: 10.4 becomes
  // 10.
  GPoint q = rotateAboutPoint({10.4, 0}, {0, 0}, 0, true);
  EXPECT_EQ(q.x, 10);
  GBox box{0, 0, 10, 10};
  EXPECT_TRUE(checkPointInBox({10, 10}, box));
  EXPECT_FALSE(checkPointInBox2(10.01, 5, box));
}
