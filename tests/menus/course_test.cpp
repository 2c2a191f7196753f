// The template picker through real touches: pages, swipes, and releases that must not count.
#include <gtest/gtest.h>

#include "menus_run.h"

namespace {

// Cell centres of a page at 960 x 640 (the visible area is the 480 x 320 content).
const char* kCell1 = "150 110";
const char* kCell2 = "330 110";
const char* kCell4 = "330 210";

std::string toPicker() { return std::string(kToHome) + "tap 240 144\nwait 700\n"; }

double stripX(const nlohmann::json& tree) {
  const nlohmann::json* s = node(tree, "course_strip");
  return s ? (*s)["x"].get<double>() : 1e9;
}

// No cell shows its pressed look.
bool nonePressed(const nlohmann::json& tree) {
  for (int i = 1; i <= 12; ++i) {
    const nlohmann::json* c = node(tree, "course_cell" + std::to_string(i));
    if (!c || (*c)["children"].size() < 2) return false;
    if ((*c)["children"][1].value("isVisible", true)) return false;
  }
  return true;
}

}  // namespace

TEST(Course, SwipesTurnPagesAndOnlyATapOnOneCellPicks) {
  std::string s = toPicker();
  s += "dump first.json\n";
  // Drags that start on a cell: 0.3 of the width turns the page, 0.1 springs back, and a drag
  // past the first page to the right stays on it.
  s += "drag 1 " + std::string(kCell2) + " 186 110 300\nwait 400\ndump page2.json\n";
  s += "drag 1 330 110 282 110 300\nwait 400\ndump still2.json\n";
  s += "drag 1 150 110 390 110 300\nwait 400\ndump back1.json\n";
  s += "drag 1 150 110 400 110 300\nwait 400\ndump stays1.json\n";
  // Down on one cell and up on another, or down between cells and up on a cell: nothing opens.
  s += "down 1 " + std::string(kCell1) + "\nwait 50\nup 1 " + kCell4 + "\nwait 400\n";
  s += "down 1 240 160\nwait 50\nup 1 " + std::string(kCell1) + "\nwait 400\ndump crossed.json\n";
  s += "tap " + std::string(kCell2) + "\nwait 400\n";
  MenuRun run = runMenus("course_swipe", s);
  ASSERT_EQ(run.status, 0) << run.out;

  const nlohmann::json first = run.dump("first.json");
  EXPECT_EQ(first.value("scene", ""), "scene.course");
  EXPECT_EQ(stripX(first), 0);
  EXPECT_EQ(stripX(run.dump("page2.json")), -480);
  EXPECT_EQ(stripX(run.dump("still2.json")), -480);
  EXPECT_EQ(stripX(run.dump("back1.json")), 0);
  EXPECT_EQ(stripX(run.dump("stays1.json")), 0);
  const nlohmann::json crossed = run.dump("crossed.json");
  EXPECT_EQ(crossed.value("scene", ""), "scene.course");
  EXPECT_TRUE(nonePressed(crossed));
  // Only the last tap picks a template.
  const size_t pick = run.out.find("scene.draw");
  EXPECT_NE(pick, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("scene.draw", pick + 1), std::string::npos) << run.out;
}
