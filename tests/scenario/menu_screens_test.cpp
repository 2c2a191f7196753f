// Every menu screen, the designer's three steps and a course laid out at the window shapes
// children's devices have: each button lies inside the visible area, none covers another, the
// moon is round, nothing with letters is mirrored, and the swaying pumpkin never covers a cell.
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
    if (s.box.xMax <= L || s.box.xMin >= R) continue;             // a neighbouring page
    if (s.box.yMax <= Ceiling || s.box.yMin >= Bottom) continue;  // waiting to slide in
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

bool inside(const eng::Box& b, double top, double bottom) {
  return b.xMin >= L - 0.5 && b.xMax <= R + 0.5 && b.yMin >= top - 0.5 && b.yMax <= bottom + 0.5;
}

std::string boxText(const eng::Box& b) {
  std::ostringstream s;
  s << "(" << b.xMin << ", " << b.yMin << ")-(" << b.xMax << ", " << b.yMax << ")";
  return s.str();
}

// Whether the object shows mirrored on either axis, its parents' scales included.
bool mirrored(const eng::DisplayObject& o) {
  double sx = 1, sy = 1;
  for (const eng::DisplayObject* p = &o; p; p = p->parent()) {
    sx *= p->xScale;
    sy *= p->yScale;
  }
  return sx < 0 || sy < 0;
}

// Pictures that carry letters: the sign, the stickers and grounds with "BOO" on them.
bool hasLetters(const eng::DisplayObject& o) {
  static const char* const names[] = {"cover_title",  "scene_bkg", "paster3",
                                      "icon_paster3", "logo",      "fail_death"};
  if (o.kind == eng::Kind::Text) return true;
  for (const char* n : names)
    if (o.name == n) return true;
  return false;
}

void checkNothingWithLettersMirrored(const eng::ObjectPtr& o, const std::string& screen) {
  if (!o || o->removed() || !o->isVisible) return;
  if (hasLetters(*o)) EXPECT_FALSE(mirrored(*o)) << o->name << " is mirrored on " << screen;
  if (o->kind == eng::Kind::Group || o->kind == eng::Kind::Container) {
    for (const auto& c : static_cast<const eng::Group&>(*o).children())
      checkNothingWithLettersMirrored(c, screen);
  }
}

// The menus' moon: as wide as it is tall, and whole on the screen.
void checkMoon(const Scenario& game, const std::string& screen) {
  SCOPED_TRACE(screen);
  const eng::ObjectPtr moon = game.find("menu_moon");
  ASSERT_TRUE(moon);
  EXPECT_DOUBLE_EQ(moon->xScale, moon->yScale);
  EXPECT_TRUE(inside(moon->contentBounds(), Ceiling, Bottom)) << boxText(moon->contentBounds());
}

// One designer step: its buttons on the screen and apart, the tray of the step shown, and the
// car's two wheels on the car.
void checkDesigner(const Scenario& game, int step, const std::string& screen) {
  SCOPED_TRACE(screen);
  checkLayout(game, screen);
  const char* panels[] = {"paintPanel", "wheelPanel", "pasterPanel"};
  const eng::ObjectPtr tray = game.find(panels[step - 1]), car = game.find("carGroup");
  ASSERT_TRUE(tray && tray->isVisible && car);
  int wheels = 0;
  for (const eng::ObjectPtr& o : car->as<eng::Group>()->children())
    wheels += o->name.rfind("wheel", 0) == 0;
  EXPECT_EQ(wheels, 2);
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
    checkNothingWithLettersMirrored(eng::stage().shared_from_this(), screen + " " + size);
    keep(game, screen + "_" + size + ".png");
  };
  auto tapShown = [&](const std::string& name) {
    const eng::ObjectPtr b = game.find(name);
    if (!b || !b->isVisible) return ::testing::AssertionFailure() << name << " is not showing";
    const eng::Point p = centreOf(*b);
    return game.tap(p.x, p.y);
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
  checkMoon(game, "picker " + size);
  checkPumpkin(game, "course_strip", "picker " + size);
  swipeLeft(game);
  swipeLeft(game);
  look("picker_page3");
  ASSERT_TRUE(game.tap("course_cell12"));
  ASSERT_TRUE(game.waitForScene("scene.draw"));
  game.wait(500);
  {
    const eng::Box c = game.find("canvasArea")->contentBounds();
    std::ostringstream stroke;
    stroke << "drag 1 " << c.xMin + 0.3 * c.width() << ' ' << c.yMin + 0.5 * c.height() << ' '
           << c.xMin + 0.7 * c.width() << ' ' << c.yMin + 0.55 * c.height() << " 300\nwait 300";
    ASSERT_TRUE(game.run(stroke.str()));
  }
  checkDesigner(game, 1, "designer paint " + size);
  keep(game, "designer_" + size + ".png");
  ASSERT_TRUE(tapShown("draw_next1"));
  game.wait(500);
  // A tap on a tray wheel fits it to both arches.
  ASSERT_TRUE(tapShown("icon_wheel3"));
  game.wait(300);
  checkDesigner(game, 2, "designer wheels " + size);
  EXPECT_EQ(SaveTrainMsg["head"]["wheel1"]["name"], "wheel3");
  EXPECT_EQ(SaveTrainMsg["head"]["wheel2"]["name"], "wheel3");
  keep(game, "designer_wheels_" + size + ".png");
  ASSERT_TRUE(tapShown("draw_next1"));
  game.wait(500);
  // A tap on a tray sticker puts it on the car.
  ASSERT_TRUE(tapShown("icon_paster3"));
  game.wait(500);
  const eng::ObjectPtr placed = game.find("paster3");
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->fields.value("tag", std::string()), "head");
  checkDesigner(game, 3, "designer stickers " + size);
  checkNothingWithLettersMirrored(eng::stage().shared_from_this(), "designer " + size);
  keep(game, "designer_stickers_" + size + ".png");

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
  checkMoon(game, "level select " + size);
  checkPumpkin(game, "level_pages", "level select " + size);
  swipeLeft(game);
  look("level_page2");

  ASSERT_TRUE(game.tap("level_home"));
  ASSERT_TRUE(game.waitForScene("scene.gallery"));
  game.wait(300);
  look("gallery");
  checkMoon(game, "gallery " + size);
  checkPumpkin(game, "gallery_strip", "gallery " + size);
  ASSERT_TRUE(game.tap("gallery_trash"));
  look("gallery_delete");
  ASSERT_TRUE(game.tap("gallery_close_delete"));
  ASSERT_TRUE(game.tap("gallery_camera"));
  look("gallery_camera");
  ASSERT_TRUE(game.tap("gallery_close_camera"));
  swipeLeft(game);
  look("gallery_page2");

  // A car of the gallery opens level select where the child goes on: seven levels are won, so
  // on the page of level 8, the second.
  ASSERT_TRUE(tapShown("gallery_car"));
  ASSERT_TRUE(game.waitForScene("scene.level"));
  game.wait(500);
  EXPECT_EQ(GameInfo["coursePage"], 2);
  const eng::Point eighth = centreOf(*game.find("level_cell8"));
  EXPECT_TRUE(eighth.x > L && eighth.x < R) << "level 8 is not on the page shown";
  ASSERT_TRUE(tapShown("level_cell8"));
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  game.wait(1500);
  look("driving");
  ASSERT_TRUE(game.find("progressStrip"));
  ASSERT_TRUE(game.tap("pauseButton"));
  game.wait(600);
  look("pause");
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
