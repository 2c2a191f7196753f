// Every menu screen laid out at the window shapes children's devices have: each button lies
// inside the visible area, none covers another, and the swaying pumpkin never covers a cell.
// With GRUMBCAR_SHOT_DIR set the screens are also photographed there for a person to look at
// (drawn in software, which is slow at 2400x1080).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/scene/helper/ui.h"
#include "menu_fixture.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

struct Shown {
  std::string name;
  eng::Box box;
  const eng::DisplayObject* cell;  // the gallery cell holding it: a badge sits on its car
};

bool shown(const eng::DisplayObject& o) {
  for (const eng::DisplayObject* p = &o; p; p = p->parent()) {
    if (!p->isVisible || p->alpha <= 0.02) return false;
  }
  return true;
}

void collect(const eng::ObjectPtr& o, const eng::DisplayObject* cell, std::vector<Shown>& out) {
  if (!o || o->removed() || !o->isVisible) return;
  if (o->name == "gallery_cell") cell = o.get();
  if (auto* b = dynamic_cast<ButtonGroup*>(o.get())) {
    if (shown(*b) && !b->stopReceiveTouchEvent) {
      // The resting picture: the pressed one only shows under a finger, and the touch area may
      // reach beyond the picture.
      const eng::Box box =
          b->default_ ? b->default_->contentBounds() : b->restingFace->contentBounds();
      out.push_back({b->name, box, cell});
    }
    return;
  }
  if (o->kind == eng::Kind::Group || o->kind == eng::Kind::Container) {
    for (const auto& c : static_cast<const eng::Group&>(*o).children()) collect(c, cell, out);
  }
}

bool overlap(const eng::Box& a, const eng::Box& b) {
  return a.xMin < b.xMax - 0.5 && b.xMin < a.xMax - 0.5 && a.yMin < b.yMax - 0.5 &&
         b.yMin < a.yMax - 0.5;
}

// Buttons on the visible area of the current screen (pages beside it are off the screen).
void checkLayout(const Scenario& game, const std::string& screen) {
  SCOPED_TRACE(screen);
  std::vector<Shown> all;
  // Under the parents' gate only the gate takes touches.
  const eng::ObjectPtr gate = game.find("calculater");
  collect(gate ? gate : eng::stage().shared_from_this(), nullptr, all);
  std::vector<Shown> onScreen;
  for (const Shown& s : all) {
    if (s.box.xMax <= L || s.box.xMin >= R) continue;  // a neighbouring page
    onScreen.push_back(s);
  }
  ASSERT_FALSE(onScreen.empty());
  for (const Shown& s : onScreen) {
    EXPECT_GE(s.box.xMin, L - 0.5) << s.name;
    EXPECT_LE(s.box.xMax, R + 0.5) << s.name;
    EXPECT_GE(s.box.yMin, Ceiling - 0.5) << s.name;
    EXPECT_LE(s.box.yMax, Bottom + 0.5) << s.name;
  }
  for (size_t i = 0; i < onScreen.size(); ++i) {
    for (size_t j = i + 1; j < onScreen.size(); ++j) {
      const Shown &a = onScreen[i], &b = onScreen[j];
      if (a.cell && a.cell == b.cell) continue;
      EXPECT_FALSE(overlap(a.box, b.box)) << a.name << " and " << b.name;
    }
  }
}

// Place of every object in drawing order.
void drawOrder(const eng::ObjectPtr& o, std::map<const eng::DisplayObject*, int>& out) {
  if (!o || o->removed()) return;
  out[o.get()] = static_cast<int>(out.size());
  if (o->kind == eng::Kind::Group || o->kind == eng::Kind::Container) {
    for (const auto& c : static_cast<const eng::Group&>(*o).children()) drawOrder(c, out);
  }
}

// Over one whole swing, wherever the pumpkin meets a cell of the page shown it passes behind it.
void checkPumpkin(Scenario& game, const std::string& strip, const std::string& screen) {
  SCOPED_TRACE(screen);
  const eng::ObjectPtr pumpkin = game.find("pumpkin");
  const eng::ObjectPtr cells = game.find(strip);
  ASSERT_TRUE(pumpkin && cells);
  std::map<const eng::DisplayObject*, int> order;
  drawOrder(eng::stage().shared_from_this(), order);
  for (int frame = 0; frame < 180; ++frame) {
    game.wait(1000.0 / 60);
    const eng::Box p = pumpkin->contentBounds();
    for (const auto& c : cells->as<eng::Group>()->children()) {
      const eng::Box b = c->contentBounds();
      if (b.xMax <= L || b.xMin >= R || !overlap(p, b)) continue;
      if (order[pumpkin.get()] > order[c.get()]) {
        ADD_FAILURE() << "the pumpkin covers " << c->name << " at frame " << frame;
        return;
      }
    }
  }
}

void keep(Scenario& game, const std::string& file) {
  const char* dir = std::getenv("GRUMBCAR_SHOT_DIR");
  if (!dir) return;
  const std::string path = game.shot(file);
  if (path.empty()) return;
  fs::create_directories(dir);
  fs::copy_file(path, fs::path(dir) / file, fs::copy_options::overwrite_existing);
}

void swipeLeft(Scenario& game) {
  std::ostringstream s;
  s << "drag 1 " << centerX + 0.3 * realW << ' ' << centerY << ' ' << centerX - 0.3 * realW << ' '
    << centerY << " 300\nwait 500";
  ASSERT_TRUE(game.run(s.str()));
}

class MenuScreens : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MenuScreens, ButtonsStayOnTheScreenAndApart) {
  Scenario::Options o;
  o.windowW = GetParam().first;
  o.windowH = GetParam().second;
  addCars(o.files, 6);
  o.files["level_stars.data"] = "[3, 2, 1, 3, 0, 2, 1]";
  const bool shots = std::getenv("GRUMBCAR_SHOT_DIR") != nullptr;
  Scenario game(o);
  if (!shots) eng::setDrawingEnabled(false);
  const std::string size = std::to_string(o.windowW) + "x" + std::to_string(o.windowH);
  auto look = [&](const std::string& screen) {
    checkLayout(game, screen + " " + size);
    keep(game, screen + "_" + size + ".png");
  };

  ASSERT_TRUE(game.waitForScene("scene.home"));
  game.wait(3000);  // the cover cars on the hill
  look("home");
  ASSERT_TRUE(game.tap("caution"));
  game.wait(300);
  keep(game, "gate_" + size + ".png");
  checkLayout(game, "gate " + size);
  ASSERT_TRUE(game.tap("calc_close"));
  game.wait(100);

  ASSERT_TRUE(game.tap("drawEntry"));
  ASSERT_TRUE(game.waitForScene("scene.course"));
  game.wait(300);
  look("picker_page1");
  checkPumpkin(game, "course_strip", "picker " + size);
  swipeLeft(game);
  swipeLeft(game);
  look("picker_page3");
  ASSERT_TRUE(game.tap("course_cell12"));
  ASSERT_TRUE(game.waitForScene("scene.draw"));
  game.wait(500);
  keep(game, "designer_" + size + ".png");

  eng::gotoScene("scene.level", {eng::SceneEffect::None, 0, {{"trainID", 6}}});
  ASSERT_TRUE(game.waitForScene("scene.level"));
  GameInfo["coursePage"] = 1;
  eng::gotoScene("scene.level", {eng::SceneEffect::None, 0, {{"trainID", 6}}});
  game.wait(300);
  for (int frame = 0; frame < 4; ++frame) {
    // The pumpkin at the ends and the middle of its swing.
    keep(game, "level_page1_" + std::to_string(frame) + "_" + size + ".png");
    game.wait(750);
  }
  look("level_page1");
  checkPumpkin(game, "level_pages", "level select " + size);
  swipeLeft(game);
  look("level_page2");

  ASSERT_TRUE(game.tap("level_home"));
  ASSERT_TRUE(game.waitForScene("scene.gallery"));
  game.wait(300);
  look("gallery");
  checkPumpkin(game, "gallery_strip", "gallery " + size);
  ASSERT_TRUE(game.tap("gallery_trash"));
  look("gallery_delete");
  ASSERT_TRUE(game.tap("gallery_close_delete"));
  ASSERT_TRUE(game.tap("gallery_camera"));
  look("gallery_camera");
  ASSERT_TRUE(game.tap("gallery_close_camera"));
  swipeLeft(game);
  look("gallery_page2");
}

// The default window, a 4:3 tablet, a 16:9 laptop and a 20:9 phone.
INSTANTIATE_TEST_SUITE_P(Windows, MenuScreens,
                         ::testing::Values(std::pair{960, 640}, std::pair{1024, 768},
                                           std::pair{1280, 720}, std::pair{2400, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
