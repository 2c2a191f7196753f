// The canvas's own rules: cells outside the template outline never become fixtures.
#include "game/scene/helper/canvas.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "game/libs/helper.h"

namespace {

// Each test gets a freshly started engine and a canvas on its stage. Cells are painted through
// paint(), and getFinalPhysicShapes() then turns the recorded cells into finalShape, which is what
// the tests read.
struct CanvasFixture : ::testing::Test {
  void SetUp() override {
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, with
    // canvas null.
    ASSERT_TRUE(eng::init(o));
    canvas = createCanvas(eng::stage());
    // Outline: the box 100..200 x 50..150 in content coordinates.
    canvas->headGroup.shape = {100, 50, 200, 50, 200, 150, 100, 150};
  }
  void TearDown() override {
    // The canvas was built on the engine's stage, so it is let go before the engine shuts down.
    canvas.reset();
    eng::shutdown();
  }
  void paint(double x, double y) {
    canvas->onDrawEvent(x, y);
    canvas->getShapeMsg(x, y, *canvas->head());
  }
  CanvasPtr canvas;
};

TEST_F(CanvasFixture, PaintOnlyOutsideTheOutlineGivesTheSensorCircle) {
  for (double x = 220; x <= 300; x += 10) paint(x, 100);
  // Recording does not look at the outline: x 220, 230 ... 300 gives nine cells, all right of the
  // box's edge at 200. They are dropped only by the final step below.
  EXPECT_EQ(canvas->head()->shapeMsg.size(), 9u);
  EXPECT_FALSE(canvas->getFinalPhysicShapes(*canvas->head(), "head", -1));
  const nlohmann::json& f = canvas->head()->finalShape;
  // With no cell left, finalShape is one object, not the array that real fixtures give.
  ASSERT_TRUE(f.is_object());
  EXPECT_EQ(f["isSensor"], true);
  EXPECT_EQ(f["radius"], 5);
  EXPECT_EQ(f["filter"]["groupIndex"], -1);
  EXPECT_TRUE(canvas->head()->shapeMsg.empty());
  EXPECT_FALSE(canvas->canCreatePhysics);
}

TEST_F(CanvasFixture, CellsInsideBecomeFixturesAndTheOnesOutsideAreDropped) {
  paint(120, 100);
  paint(150, 100);
  paint(300, 100);
  paint(150, 100);  // the same cell twice is recorded once
  EXPECT_EQ(canvas->head()->shapeMsg.size(), 3u);
  EXPECT_TRUE(canvas->getFinalPhysicShapes(*canvas->head(), "head", -1));
  const nlohmann::json& f = canvas->head()->finalShape;
  ASSERT_TRUE(f.is_array());
  ASSERT_EQ(f.size(), 2u);  // two cells: both on the rim
  for (const auto& fixture : f) {
    // Four corners as x, y pairs.
    EXPECT_EQ(fixture["shape"].size(), 8u);
    EXPECT_EQ(fixture["friction"], 0.1);
  }
}

TEST_F(CanvasFixture, AFreshCanvasPaintsBlackAtSevenTenthsWithTheMarker) {
  EXPECT_TRUE(canvas->head()->shapeMsg.empty());
  EXPECT_EQ(canvas->brushImg, "brushMarker");
  EXPECT_FLOAT_EQ(canvas->brushColor.a, 0.7f);
  EXPECT_FLOAT_EQ(canvas->brushColor.r, 0);
}

}  // namespace

TEST(TemplateOutline, FollowsThePictureAsShownOnEveryScreen) {
  for (int w : {480, 960, 2048}) {
    SCOPED_TRACE(w);
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.windowW = w;
    // Whole-number division: widths 480, 960 and 2048 give heights 320, 640 and 1365.
    o.windowH = w * 2 / 3;
    o.resourceDir = GRUMBCAR_RES_DIR;
    ASSERT_TRUE(eng::init(o));
    // Template 1 shown at half the canvas size: the outline must shrink with it.
    eng::Image sketch;
    sketch.name = "g1";
    sketch.width = 230;
    sketch.height = 135;
    sketch.x = 240;
    sketch.y = 160;
    sketch.fields["scaleRatioX"] = 0.5;
    sketch.fields["scaleRatioY"] = 0.5;
    const std::vector<double> pts = getFilePolygonShape(&sketch, false);
    ASSERT_GE(pts.size(), 8u);
    eng::Box b;
    for (size_t i = 0; i + 1 < pts.size(); i += 2) b.add(eng::Point{pts[i], pts[i + 1]});
    // The bounds are the picture's own box: 240 ± 230/2 gives 125..355 and 160 ± 135/2 gives
    // 92.5..227.5, with one unit of slack.
    EXPECT_GE(b.xMin, 125 - 1);
    EXPECT_LE(b.xMax, 355 + 1);
    EXPECT_GE(b.yMin, 92.5 - 1);
    EXPECT_LE(b.yMax, 227.5 + 1);
    // Lying inside the box is not enough, since an outline shrunk twice would pass that too. It
    // must also fill most of the 230 x 135 picture.
    EXPECT_GT(b.width(), 200);
    EXPECT_GT(b.height(), 110);
    eng::shutdown();
  }
}
