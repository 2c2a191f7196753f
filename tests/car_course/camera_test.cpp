// The follow camera: parallax, damping, zoom, backdrop objects, bounds and fixed points.
#include "game/libs/camera.h"

#include <gtest/gtest.h>

#include "game/globals.h"

namespace {

// A camera with three layers that already tracks a small rectangle at the origin of layer 1. Tests
// move the focus by hand and call trackFocus for each frame they want, so nothing moves between
// calls.
struct Rig {
  CameraPtr cam = createView(3);
  eng::ObjectPtr focus = eng::newRect(0, 0, 10, 10);
  Rig() {
    cam->add(focus, 1);
    cam->setFocus(focus);
    cam->track();
  }
  // Where a point of layer `n` shows on the screen.
  eng::Point onScreen(int n, eng::Point p) const {
    // The layer's transform is applied first and the camera's second, as for nested groups. The
    // zoom sits on the camera and the scrolling on the layers, so both are needed to get a screen
    // position.
    return cam->localTransform().apply(cam->layer(n)->localTransform().apply(p));
  }
};

TEST(Camera, LayersAreStackedFrontToBack) {
  CameraPtr cam = createView(3);
  ASSERT_EQ(cam->layerCount(), 3);
  // at() counts children from 0 in drawing order, while layer() counts from 1 at the front, so the
  // two run in opposite directions.
  EXPECT_EQ(cam->at(2), cam->layer(1));  // drawn last: in front
  EXPECT_EQ(cam->at(0), cam->layer(3));
}

TEST(Camera, FrontLayerAlwaysMovesWithTheFocus) {
  Rig r;
  // The focus climbs by up to 400 here, far out of the band in which the scale rests, so zoom is
  // switched off to test scrolling alone.
  r.cam->setDynamicScaleEnabled(false);
  // An entry is either one factor or an x and y pair. The 0.5 given for the front layer is
  // overridden: its y factor stays 1, or the focus would drift off centre as it climbs.
  r.cam->setParallax({{1, 0.5}, 0.05});
  for (double x : {0.0, 300.0, 1200.0}) {
    r.focus->x = x;
    r.focus->y = -x / 3;
    r.cam->trackFocus();
    eng::Point s = r.onScreen(1, {r.focus->x, r.focus->y});
    EXPECT_NEAR(s.x, centerX, 1e-9);
    EXPECT_NEAR(s.y, centerY, 1e-9);
  }
  EXPECT_EQ(r.cam->layer(1)->yParallax, 1);
}

TEST(Camera, SlowLayerMovesATwentiethOfTheFocus) {
  Rig r;
  r.cam->setParallax({1, 0.05});
  r.cam->trackFocus();
  double before = r.cam->layer(2)->x;
  r.focus->x += 400;
  r.cam->trackFocus();
  // The factor applies to the whole offset, centring included, so moving the focus by 400 shifts
  // this layer by -20.
  EXPECT_NEAR(r.cam->layer(2)->x - before, -400 * 0.05, 1e-9);
  EXPECT_NEAR(r.cam->layer(2)->x, (-r.focus->x + centerX) * 0.05, 1e-9);
}

TEST(Camera, DampingCoversItsShareOfTheDistance) {
  Rig r;
  // Each call covers a quarter of the distance still left, so after two calls 3/4 * 3/4 = 9/16 of
  // it remains.
  r.cam->damping = 4;
  r.focus->x = 400;
  double start = r.cam->layer(1)->x;
  r.cam->trackFocus();
  double goal = -400 + centerX;
  EXPECT_NEAR(r.cam->layer(1)->x - start, (goal - start) / 4, 1e-9);
  r.cam->trackFocus();
  EXPECT_NEAR(goal - r.cam->layer(1)->x, (goal - start) * 9 / 16, 1e-9);
  EXPECT_EQ(r.cam->scrollX, r.cam->layer(1)->x);
}

TEST(Camera, ZoomWidensWithTheClimbAndNarrowsBackSlowly) {
  Rig r;
  r.cam->setScale(0.6);
  struct Case {
    double aboveBand;
    double scale;
  };
  // The scale drops by 1/800 per unit outside the band of 40 either side of 0: 120 above gives 0.6
  // - 0.15 = 0.45, and 240 gives 0.3, the lower limit, which 400 can't pass.
  for (Case c : {Case{0, 0.6}, Case{120, 0.45}, Case{240, 0.3}, Case{400, 0.3}}) {
    // Widening happens in one call but narrowing takes many, so each case has to start again from
    // 0.6.
    r.cam->setScale(0.6);
    r.focus->y = -40 - c.aboveBand;
    r.cam->trackFocus();
    EXPECT_NEAR(r.cam->xScale, c.scale, 1e-9) << c.aboveBand;
    EXPECT_EQ(r.cam->xScale, r.cam->yScale);
  }
  r.focus->y = 20;  // back inside the band, at scale 0.3
  int steps = 0;
  while (r.cam->xScale < 0.6 && steps < 100) {
    r.cam->trackFocus();
    ++steps;
  }
  // Narrowing adds 0.005 a call, and 0.3 / 0.005 is 60. It must stop at exactly 0.6, not just near
  // it.
  EXPECT_EQ(steps, 60);
  EXPECT_EQ(r.cam->xScale, 0.6);
  r.focus->y = 40 + 160;  // below the band the view widens as well
  r.cam->trackFocus();
  EXPECT_NEAR(r.cam->xScale, 0.4, 1e-9);
}

TEST(Camera, FocusStaysCentredWhileZoomed) {
  Rig r;
  r.cam->setScale(0.6);
  r.focus->x = 900;
  r.focus->y = -150;
  r.cam->trackFocus();
  r.cam->trackFocus();
  eng::Point s = r.onScreen(1, {r.focus->x, r.focus->y});
  EXPECT_NEAR(s.x, centerX, 1e-9);
  EXPECT_NEAR(s.y, centerY, 1e-9);
  // A second point shows that distances from the focus shrink by the current scale, not only that
  // the focus itself is centred.
  eng::Point off = r.onScreen(1, {r.focus->x - 100, r.focus->y + 72});
  EXPECT_NEAR(off.x, centerX - 100 * r.cam->xScale, 1e-9);
  EXPECT_NEAR(off.y, centerY + 72 * r.cam->xScale, 1e-9);
}

TEST(Camera, BackdropObjectsMoveAgainstTheFocusAndKeepTheirLimit) {
  Rig r;
  auto hill = eng::newGroup();
  auto moon = eng::newGroup();
  // The pair gives the x and y factors, and the last argument is the smallest y the object may
  // have.
  r.cam->extraAdd(hill, {0.1, 0.05}, 10.0);
  r.cam->extraAdd(moon, {0.002, 0.001});
  r.focus->x = 1000;
  r.focus->y = -400;
  r.cam->trackFocus();
  EXPECT_NEAR(hill->x, -100, 1e-9);
  EXPECT_NEAR(hill->y, 20, 1e-9);
  EXPECT_NEAR(moon->x, -2, 1e-9);
  r.focus->y = 0;
  r.cam->trackFocus();
  // With the focus at 0 the factor alone would give y 0, so the limit holds the hill at 10.
  // Before, 400 * 0.05 = 20 was above the limit and passed unchanged.
  EXPECT_EQ(hill->y, 10);
}

TEST(Camera, BoundsHoldTheViewPointUnlessUnbounded) {
  Rig r;
  // Four empty values mean no limit on any side, so the view point follows the focus to -5000.
  r.cam->setBounds(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  r.focus->x = -5000;
  r.cam->trackFocus();
  EXPECT_EQ(r.cam->viewPoint().x, -5000);
  // The order is left, right, top, bottom. The focus is still at -5000, so the view point must
  // stop at 0.
  r.cam->setBounds(0, 1000, -200, 200);
  r.cam->trackFocus();
  EXPECT_EQ(r.cam->viewPoint().x, 0);
  r.focus->x = 5000;
  r.focus->y = 300;
  r.cam->trackFocus();
  EXPECT_EQ(r.cam->viewPoint().x, 1000);
  EXPECT_EQ(r.cam->viewPoint().y, 200);
}

TEST(Camera, NothingMovesUntilTrackingIsOn) {
  CameraPtr cam = createView(2);
  auto focus = eng::newRect(700, 50, 10, 10);
  cam->add(focus, 1);
  cam->setFocus(focus);
  // Having a focus is not enough: until track() is called, trackFocus leaves the layers where they
  // are.
  cam->trackFocus();
  EXPECT_EQ(cam->layer(1)->x, 0);
  cam->track();
  cam->trackFocus();
  EXPECT_EQ(cam->layer(1)->x, -700 + centerX);
}

TEST(Camera, ToPointCentresThePoint) {
  Rig r;
  // The point becomes the new focus in place of the rectangle, and the next trackFocus moves the
  // layers to it.
  eng::Point p = r.cam->toPoint(640, -30);
  EXPECT_TRUE(r.cam->isTracking());
  r.cam->trackFocus();
  EXPECT_EQ(p.x, 640);
  EXPECT_NEAR(r.cam->layer(1)->x, -640 + centerX, 1e-9);
  EXPECT_NEAR(r.cam->layer(1)->y, 30 + centerY, 1e-9);
}

TEST(Camera, DestroyEmptiesTheLayersAndLeaves) {
  auto parent = eng::newGroup();
  // The parent is passed as a plain pointer, and the test keeps its own references to the parent,
  // the camera and the object, so all three can still be examined after destroy.
  CameraPtr cam = createView(2, parent.get());
  auto thing = eng::newRect(0, 0, 5, 5);
  cam->add(thing, 2);
  EXPECT_EQ(thing->fields["layer"], 2);
  cam->track();
  cam->destroy();
  // destroy removes the objects in the layers too, not only the camera from its parent.
  EXPECT_TRUE(thing->removed());
  EXPECT_EQ(parent->numChildren(), 0u);
  EXPECT_FALSE(cam->isTracking());
}

}  // namespace
