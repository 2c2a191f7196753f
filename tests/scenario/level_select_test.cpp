// Level select through real touches: locks and stars from the stored list, pages, test mode.
#include <gtest/gtest.h>

#include "engine/display/display_object.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/scene/helper/ui.h"
#include "menu_fixture.h"
#include "scenario.h"

namespace {

// Looks at direct children only; a match nested deeper is not counted.
int count(const eng::Group& g, const std::string& name) {
  int n = 0;
  for (const auto& c : g.children()) n += c->name == name;
  return n;
}

// A cell that isn't found keeps these defaults, neither open nor locked, so a test expecting
// either state fails.
struct Tomb {
  bool open = false, locked = false;
  int frames = 0, stars = 0;
  std::string number;
};

Tomb tomb(const Scenario& game, int k) {
  Tomb t;
  auto b = std::dynamic_pointer_cast<ButtonGroup>(game.find("level_cell" + std::to_string(k)));
  if (!b) return t;
  t.locked = count(*b->restingFace, "select_lock") == 1;
  // Open needs both signs: the button takes touches and shows no lock. A cell that is deaf to
  // touches but has no lock is therefore neither open nor locked.
  t.open = !b->stopReceiveTouchEvent && !t.locked;
  t.frames = count(*b->restingFace, "level_star_frame");
  t.stars = count(*b->restingFace, "level_star");
  for (const auto& c : b->restingFace->children()) {
    // The number is the text child of the resting face; if there were several, the last would win.
    if (c->kind == eng::Kind::Text) t.number = static_cast<eng::Text&>(*c).text;
  }
  return t;
}

// Goes straight to the level screen without a transition, so a short wait is enough. The tests
// also call it again to rebuild the screen.
void enter(Scenario& game) {
  eng::gotoScene("scene.level", {eng::SceneEffect::None, 0, {{"trainID", 1}}});
  game.wait(50);
}

// The offset of the whole strip: 0 on page 1 and -realW on page 2.
double pages(const Scenario& game) { return game.find("level_pages")->x; }

// Builds a script for a level drag of dx from the node's centre, negative to the left. The closing
// wait gives the strip time to settle before its offset is read.
std::string drag(const eng::DisplayObject& from, double dx) {
  const eng::Point p = centreOf(from);
  return "drag 1 " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
         std::to_string(p.x + dx) + " " + std::to_string(p.y) + " 300\nwait 400";
}

}  // namespace

TEST(LevelSelect, WonLevelsOpenTheNextWithTheirBestStars) {
  Scenario::Options o = smallScreen();
  o.files["level_stars.data"] = "[3, 0, 2]";
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  enter(game);
  ASSERT_EQ(game.scene(), "scene.level");
  // Three stored results open four levels: level 4 follows the last one and has no stars yet.
  // Level 2 counts as won with 0 stars, since level 3 is open after it.
  const std::vector<int> stars = {3, 0, 2, 0};
  for (int k = 1; k <= 4; ++k) {
    const Tomb t = tomb(game, k);
    EXPECT_TRUE(t.open) << k;
    EXPECT_EQ(t.number, std::to_string(k));
    EXPECT_EQ(t.frames, 3) << k;
    EXPECT_EQ(t.stars, stars[k - 1]) << k;
  }
  for (int k = 5; k <= 12; ++k) {
    const Tomb t = tomb(game, k);
    EXPECT_TRUE(t.locked) << k;
    EXPECT_FALSE(t.open) << k;
    // Locked cells show no star frames at all, whereas open ones show three even without a star.
    EXPECT_EQ(t.frames, 0) << k;
  }

  // 0.2 of the width to the left shows page 2; 0.1 springs back; right of page 1 stays.
  ASSERT_TRUE(game.run(drag(*game.find("level_cell2"), -0.1 * realW)));
  EXPECT_NEAR(pages(game), 0, 1e-6);
  ASSERT_TRUE(game.run(drag(*game.find("level_cell2"), 0.3 * realW)));
  EXPECT_NEAR(pages(game), 0, 1e-6);
  ASSERT_TRUE(game.run(drag(*game.find("level_cell2"), -0.2 * realW)));
  EXPECT_NEAR(pages(game), -realW, 1e-6);
  EXPECT_EQ(GameInfo["coursePage"], 2);
  EXPECT_EQ(game.scene(), "scene.level") << "a drag from a tombstone starts nothing";
  EXPECT_FALSE(game.printed("scene.playing"));

  // Leaving on page 2 and coming back shows page 2 with its dot marked.
  enter(game);
  // The page survives the rebuild because the swipe stored it in GameInfo as coursePage.
  EXPECT_NEAR(pages(game), -realW, 1e-6);
  const eng::ObjectPtr dots = game.find("page_dots");
  ASSERT_NE(dots, nullptr);
  const auto& kids = dots->as<eng::Group>()->children();
  // The last child is the marker, drawn over the dots; it must share its x with kids[1], the dot
  // of page 2.
  EXPECT_EQ(kids.back()->x, kids[1]->x);

  // The home button leads to the gallery.
  ASSERT_TRUE(game.tap("level_home"));
  ASSERT_TRUE(game.waitForScene("scene.gallery"));
}

TEST(LevelSelect, TestModeOpensEveryLevelAndAnOpenLevelIsDriven) {
  Scenario::Options o = smallScreen();
  o.files["level_stars.data"] = "[1, \"x\", 99]";
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  // Set before enter(), so that the level screen is built with test mode already on.
  testMode = true;
  enter(game);
  for (int k = 1; k <= 12; ++k) EXPECT_TRUE(tomb(game, k).open) << k;
  // Stars that are not a number count as none; more than three as three.
  EXPECT_EQ(tomb(game, 2).stars, 0);
  EXPECT_EQ(tomb(game, 3).stars, 3);
  ASSERT_TRUE(game.tap("level_cell5"));
  game.wait(100);
  EXPECT_TRUE(game.printed("scene.playing"));
}
