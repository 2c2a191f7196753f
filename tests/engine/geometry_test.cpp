// Screen metrics for window shapes, content bounds and local/content conversion.
#include <gtest/gtest.h>

#include "engine/display/display_object.h"
#include "engine/runtime/screen.h"

// The 480 x 320 content is scaled by the smaller of w / 480 and h / 320 and centred. For 1920 x
// 1080 that is min(4, 3.375) = 3.375, so the content is 1620 px wide and the 150 px left over on
// either side put L at -44.4. The picture suffix follows the scale: 1.67 still takes the plain
// file, 2 takes "-hd" and 4.27 takes "-ipadhd".
TEST(Metrics, LetterboxForEachWindowShape) {
  struct Case {
    int w, h;
    double scale, L, Ceiling;
    const char* suffix;
    double factor;
  };
  const Case cases[] = {
      {480, 320, 1, 0, 0, "", 1},
      {960, 640, 2, 0, 0, "-hd", 2},
      {1920, 1080, 3.375, -(1920 - 1620) / 2.0 / 3.375, 0, "-hd", 2},  // 16:9
      {1024, 768, 3.2 / 1.5, 0, -20, "-hd", 2},                        // 4:3
      {2048, 1536, 6.4 / 1.5, 0, -20, "-ipadhd", 4.26},
      {800, 600, 5.0 / 3, 0, -20, "", 1},
  };
  for (const Case& c : cases) {
    eng::ScreenMetrics m = eng::computeMetrics(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_NEAR(m.scale, c.scale, 1e-9);
    EXPECT_NEAR(m.L, c.L, 1e-9);
    // The spare space is split evenly, so R lies as far beyond 480 as L lies below 0.
    EXPECT_NEAR(m.R, 480 - c.L, 1e-9);
    EXPECT_NEAR(m.Ceiling, c.Ceiling, 1e-9);
    EXPECT_NEAR(m.Bottom, 320 - c.Ceiling, 1e-9);
    EXPECT_NEAR(m.realW, 480 - 2 * c.L, 1e-9);
    EXPECT_NEAR(m.realH, 320 - 2 * c.Ceiling, 1e-9);
    EXPECT_NEAR(m.realW * m.scale, c.w, 1e-6);  // the visible area fills the window
    EXPECT_NEAR(m.realH * m.scale, c.h, 1e-6);
    EXPECT_EQ(m.centerX, 240);
    EXPECT_EQ(m.imageSuffix, c.suffix);
    EXPECT_EQ(m.imageFactor, c.factor);
  }
}

// Takes the two corners, smallest first, not a corner and a size.
static void expectBox(const eng::Box& b, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(b.xMin, x0, 1e-9);
  EXPECT_NEAR(b.yMin, y0, 1e-9);
  EXPECT_NEAR(b.xMax, x1, 1e-9);
  EXPECT_NEAR(b.yMax, y1, 1e-9);
}

TEST(Bounds, ContentBoxUnderRotationScaleAndAnchor) {
  auto root = eng::newGroup();
  root->x = 100;
  root->y = 50;
  root->rotation = 90;
  root->xScale = 2;
  root->yScale = 3;
  auto r = eng::newRect(10, 0, 20, 10, root.get());
  r->anchorX = 0;
  r->anchorY = 1;  // local box x in [0, 20], y in [-10, 0]
  // Group local (gx, gy) -> content (100 - 3 gy, 50 + 2 gx); the rect spans gx 10..30, gy -10..0.
  expectBox(r->contentBounds(), 100, 70, 130, 110);
  // Local (20, -10) is group (30, -10), which lands on (100 + 30, 50 + 60).
  eng::Point c = r->localToContent(20, -10);
  EXPECT_NEAR(c.x, 130, 1e-9);
  EXPECT_NEAR(c.y, 110, 1e-9);
  eng::Point back = r->contentToLocal(c.x, c.y);
  EXPECT_NEAR(back.x, 20, 1e-9);
  EXPECT_NEAR(back.y, -10, 1e-9);
}

TEST(Bounds, GroupBoxIsTheUnionOfChildrenHiddenOnesIncluded) {
  auto g = eng::newGroup();
  g->x = 10;
  auto a = eng::newRect(0, 0, 10, 10, g.get());
  auto inner = eng::newGroup(g.get());
  inner->rotation = 45;
  auto b = eng::newRect(100, 0, 10, 10, inner.get());
  b->isVisible = false;
  // The square's centre, 100 along an axis turned by 45 degrees, is at about (80.7, 70.7), and its
  // half diagonal h is 7.07. The group's box therefore runs from the corner of a to the far corner
  // of the hidden b.
  double h = 5 * std::sqrt(2.0), cx = 10 + 100 / std::sqrt(2.0), cy = 100 / std::sqrt(2.0);
  expectBox(b->contentBounds(), cx - h, cy - h, cx + h, cy + h);
  expectBox(g->contentBounds(), 5, -5, cx + h, cy + h);
  EXPECT_TRUE(eng::newGroup()->contentBounds().empty());
  // A container without children still has a box, taken from its own 40 x 30 size around its
  // position, here x = 10 from the parent.
  auto clip = eng::newContainer(40, 30, g.get());
  expectBox(clip->contentBounds(), -10, -15, 30, 15);
}

TEST(Tree, InsertMovesReordersAndRefusesCycles) {
  auto a = eng::newGroup(), b = eng::newGroup(a.get());
  auto r1 = eng::newRect(0, 0, 1, 1, a.get()), r2 = eng::newRect(0, 0, 1, 1, a.get());
  // Inserting a child the group already holds moves it: b, r1, r2 becomes r2, b, r1. Index 0 is
  // the back and the last index the front.
  a->insert(0, r2);
  EXPECT_EQ(a->indexOf(r2.get()), 0);
  r2->toFront();
  EXPECT_EQ(a->indexOf(r2.get()), 2);
  r2->toBack();
  EXPECT_EQ(a->indexOf(r2.get()), 0);
  b->insert(r1);
  EXPECT_EQ(r1->parent(), b.get());
  EXPECT_EQ(a->indexOf(r1.get()), -1);
  // The refused insert must leave both parents as they were.
  b->insert(a);  // a holds b
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a.get());
}
