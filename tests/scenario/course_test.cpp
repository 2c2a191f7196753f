// The template picker through real touches: pages, swipes, and releases that must not count.
#include <gtest/gtest.h>

#include "engine/display/display_object.h"
#include "game/globals.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/ui.h"
#include "menu_fixture.h"
#include "scenario.h"

namespace {

double stripX(const Scenario& game) { return game.find("course_strip")->x; }

bool nonePressed(const Scenario& game) {
  for (int i = 1; i <= 12; ++i) {
    auto cell =
        std::dynamic_pointer_cast<ButtonGroup>(game.find("course_cell" + std::to_string(i)));
    if (!cell || (cell->pressedFace && cell->pressedFace->isVisible)) return false;
  }
  return true;
}

std::string drag(const eng::DisplayObject& from, double dx) {
  const eng::Point p = centreOf(from);
  return "drag 1 " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
         std::to_string(p.x + dx) + " " + std::to_string(p.y) + " 300\nwait 400";
}

}  // namespace

TEST(Course, SwipesTurnPagesAndOnlyATapOnOneCellPicks) {
  Scenario game(smallScreen());
  ASSERT_TRUE(game.waitForScene("scene.home"));
  ASSERT_TRUE(game.tap("drawEntry"));
  ASSERT_TRUE(game.waitForScene("scene.course"));
  EXPECT_NEAR(stripX(game), 0, 1e-6);
  const eng::ObjectPtr free = game.find("course_cell1");
  EXPECT_LT(centreOf(*free).x, centerX);
  EXPECT_LT(centreOf(*free).y, centerY);

  // Drags that start on a cell: 0.3 of the width turns the page, 0.1 springs back, half the
  // width to the right turns back, and a drag right of the first page stays on it.
  ASSERT_TRUE(game.run(drag(*game.find("course_cell2"), -0.3 * realW)));
  EXPECT_NEAR(stripX(game), -realW, 1e-6);
  ASSERT_TRUE(game.run(drag(*game.find("course_cell6"), -0.1 * realW)));
  EXPECT_NEAR(stripX(game), -realW, 1e-6);
  ASSERT_TRUE(game.run(drag(*game.find("course_cell6"), -0.3 * realW)));
  EXPECT_NEAR(stripX(game), -2 * realW, 1e-6);
  ASSERT_TRUE(game.run(drag(*game.find("course_cell10"), -0.3 * realW)));
  EXPECT_NEAR(stripX(game), -2 * realW, 1e-6) << "never beyond the third page";
  ASSERT_TRUE(game.run(drag(*game.find("course_cell10"), 0.5 * realW)));
  ASSERT_TRUE(game.run(drag(*game.find("course_cell6"), 0.5 * realW)));
  ASSERT_TRUE(game.run(drag(*game.find("course_cell1"), 0.5 * realW)));
  EXPECT_NEAR(stripX(game), 0, 1e-6);
  EXPECT_EQ(game.scene(), "scene.course");
  EXPECT_TRUE(nonePressed(game));

  // Down on one cell and up on another, or down between cells and up on a cell: nothing opens
  // and no cell stays pressed.
  const eng::Point a = centreOf(*game.find("course_cell1"));
  const eng::Point b = centreOf(*game.find("course_cell4"));
  auto xy = [](eng::Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
  ASSERT_TRUE(game.run("down 1 " + xy(a) + "\nwait 50\nup 1 " + xy(b) + "\nwait 400"));
  ASSERT_TRUE(game.run("down 1 " + xy({(a.x + b.x) / 2, (a.y + b.y) / 2}) + "\nwait 50\nup 1 " +
                       xy(a) + "\nwait 400"));
  EXPECT_EQ(game.scene(), "scene.course");
  EXPECT_TRUE(nonePressed(game));
  EXPECT_FALSE(game.printed("scene.draw"));

  // A tap picks; the page is remembered for the next visit.
  ASSERT_TRUE(game.run(drag(*game.find("course_cell2"), -0.3 * realW)));
  ASSERT_TRUE(game.run(drag(*game.find("course_cell6"), -0.3 * realW)));
  ASSERT_TRUE(game.tap("course_cell12"));
  game.wait(50);
  EXPECT_TRUE(game.printed("scene.draw"));
  EXPECT_EQ(Game->coursePage, 3);
}

TEST(Course, HomeButtonKeepsTheRememberedPage) {
  Scenario game(smallScreen());
  ASSERT_TRUE(game.waitForScene("scene.home"));
  Game->coursePage = 2;
  ASSERT_TRUE(game.tap("drawEntry"));
  ASSERT_TRUE(game.waitForScene("scene.course"));
  EXPECT_NEAR(stripX(game), -realW, 1e-6);
  ASSERT_TRUE(game.run(drag(*game.find("course_cell6"), -0.3 * realW)));
  ASSERT_TRUE(game.tap("course_home"));
  ASSERT_TRUE(game.waitForScene("scene.home"));
  EXPECT_EQ(Game->coursePage, 2);
}
