// The whole game through real touches, as a child plays it: a first car made from a template,
// driven to three stars, found in the gallery and deleted; a run lost on thorns and restarted;
// the designer sent to the background on a phone and brought back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/display/display_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/canvas.h"
#include "game/scene/helper/ui.h"
#include "menu_fixture.h"
#include "scenario.h"
#include "tests/driving/test_car.h"

namespace fs = std::filesystem;

namespace {

std::string xy(eng::Point p) {
  std::ostringstream s;
  s << p.x << ' ' << p.y;
  return s.str();
}

// The first shown object of that name.
eng::ObjectPtr shown(const Scenario&, const std::string& name) {
  std::function<eng::ObjectPtr(const eng::ObjectPtr&)> walk = [&](const eng::ObjectPtr& o) {
    if (!o || o->removed() || !o->isVisible) return eng::ObjectPtr();
    if (o->name == name) return o;
    if (o->kind == eng::Kind::Group || o->kind == eng::Kind::Container) {
      for (const auto& c : static_cast<const eng::Group&>(*o).children()) {
        if (eng::ObjectPtr hit = walk(c)) return hit;
      }
    }
    return eng::ObjectPtr();
  };
  return walk(eng::stage().shared_from_this());
}

::testing::AssertionResult tapShown(Scenario& game, const std::string& name) {
  eng::ObjectPtr o = shown(game, name);
  if (!o) return ::testing::AssertionFailure() << "no shown \"" << name << "\" to tap";
  return game.tap(centreOf(*o).x, centreOf(*o).y);
}

::testing::AssertionResult waitShown(Scenario& game, const std::string& name, double ms = 10000) {
  auto r = game.waitFor([&] { return shown(game, name) != nullptr; }, ms);
  if (!r) r << " for \"" << name << "\" to show";
  return r;
}

// Horizontal strokes 6 units apart over the middle of the template's body, where its mask lets
// paint through.
std::string paintBody(const Scenario& game, const std::string& sketch) {
  eng::ObjectPtr s = game.find(sketch);
  if (!s) return "";
  const eng::Box b = s->contentBounds();
  const double w = b.xMax - b.xMin, h = b.yMax - b.yMin;
  std::ostringstream out;
  for (double y = b.yMin + 0.12 * h; y <= b.yMax - 0.22 * h; y += 6) {
    out << "drag 1 " << b.xMin + 0.06 * w << ' ' << y << ' ' << b.xMax - 0.06 * w << ' ' << y
        << " 150\nwait 20\n";
  }
  return out.str();
}

// A pull from a panel icon straight up, then across to where the item is dropped.
std::string pull(const eng::DisplayObject& icon, eng::Point to) {
  const eng::Point at = icon.localToContent(0, 0);
  std::ostringstream s;
  s << "down 2 " << xy(at) << "\nwait 16\n";
  for (int i = 1; i <= 4; ++i) s << "move 2 " << at.x << ' ' << at.y - 4 * i << "\nwait 16\n";
  for (int i = 1; i <= 10; ++i) {
    s << "move 2 " << at.x + (to.x - at.x) * i / 10 << ' '
      << at.y - 16 + (to.y - at.y + 16) * i / 10 << "\nwait 16\n";
  }
  s << "up 2 " << xy(to) << "\nwait 300\n";
  return s.str();
}

nlohmann::json readJson(const Scenario& game, const std::string& name) {
  return nlohmann::json::parse(game.readDoc(name), nullptr, false);
}

bool levelOpen(const Scenario& game, int k) {
  return game.field("level_cell" + std::to_string(k), "open") == true;
}

// Level 1's solution: the right half of the screen held until the house.
::testing::AssertionResult driveLevelOne(Scenario& game) {
  if (auto r = game.run("down 1 380 250"); !r) return r;
  auto done = game.waitFor([&] { return Game->stoped; }, 70000);
  if (auto r = game.run("up 1 380 250"); !r) return r;
  return done;
}

// Content units from the car's front to the nearest hazard ahead of it.
double hazardAhead(const Scenario& game) {
  const eng::ObjectPtr car = game.find("car");
  if (!car) return 1e9;
  const double front = car->contentBounds().xMax;
  double gap = 1e9;
  std::function<void(const eng::ObjectPtr&)> walk = [&](const eng::ObjectPtr& o) {
    if (!o || o->removed()) return;
    if (o->fields.value("typeName", std::string()) == "danger") {
      const double x = o->contentBounds().xMin;
      if (x > front - 20) gap = std::min(gap, x - front);
    }
    if (o->kind == eng::Kind::Group || o->kind == eng::Kind::Container) {
      for (const auto& c : static_cast<const eng::Group&>(*o).children()) walk(c);
    }
  };
  walk(eng::stage().shared_from_this());
  return gap;
}

CanvasPart* head(const Scenario& game) {
  return dynamic_cast<CanvasPart*>(game.find("headCanvas").get());
}

int paintedTexels(const Scenario& game) {
  CanvasPart* h = head(game);
  if (!h || !h->snapshot) return -1;
  int n = 0;
  for (uint32_t px : h->snapshot->paint().rgba) n += (px >> 24) > 0;
  return n;
}

// From home to a saved car of template 5 on level select, through the picker and the designer.
void makeCarOfTemplateFive(Scenario& game) {
  ASSERT_TRUE(game.tap("drawEntry"));
  ASSERT_TRUE(game.waitForScene("scene.course"));
  const eng::Point a = centreOf(*game.find("course_cell2"));
  ASSERT_TRUE(game.run("drag 1 " + xy(a) + ' ' + std::to_string(a.x - 0.3 * realW) + ' ' +
                       std::to_string(a.y) + " 300\nwait 400"));
  ASSERT_TRUE(game.tap("course_cell5"));
  ASSERT_TRUE(game.waitForScene("scene.draw"));
  game.wait(300);

  ASSERT_TRUE(game.run(paintBody(game, "g5")));
  ASSERT_NE(head(game), nullptr);
  EXPECT_GT(head(game)->shapeMsg.size(), 60u) << "the body is painted";
  ASSERT_TRUE(tapShown(game, "draw_next1"));  // to the wheels
  game.wait(300);
  const eng::ObjectPtr wheel = shown(game, "wheel1");
  const eng::ObjectPtr icon = shown(game, "icon_wheel3");
  ASSERT_TRUE(wheel && icon);
  ASSERT_TRUE(game.run(pull(*icon, centreOf(*wheel))));
  ASSERT_TRUE(tapShown(game, "draw_next1"));  // to the stickers
  game.wait(300);
  const eng::ObjectPtr sticker = shown(game, "icon_paster1");
  ASSERT_NE(sticker, nullptr);
  ASSERT_TRUE(game.run(pull(*sticker, centreOf(*game.find("g5")))));
  ASSERT_TRUE(tapShown(game, "draw_next1"));  // to the save button
  game.wait(300);
  ASSERT_TRUE(tapShown(game, "draw_next"));
  ASSERT_TRUE(game.waitForScene("scene.level"));
}

// What the documents folder held before the game started, and what must come through.
struct Before {
  int oldCars = 0;                 // cars saved earlier, still listed
  nlohmann::json stars = nullptr;  // the stored best stars when they are readable
};

// The loop from home: a new car of template 5, level 1 won with three stars, level 2 open, the
// new car found first in the gallery and deleted.
void playTheWholeLoop(Scenario& game, const Before& before) {
  ASSERT_TRUE(game.waitForScene("scene.home"));
  EXPECT_EQ(game.find("raceEntry")->isVisible, before.oldCars > 0);
  makeCarOfTemplateFive(game);

  const nlohmann::json cars = readJson(game, "car_list.data");
  ASSERT_EQ(cars.size(), size_t(before.oldCars + 1));
  const nlohmann::json& car = cars.back();
  EXPECT_EQ(car["head"]["name"], "g5");
  EXPECT_EQ(car["head"]["wheel1"]["name"], "wheel3");
  const std::string train = car["train"]["name"];
  const nlohmann::json shape = readJson(game, car["train"]["GridShapesFile"]);
  EXPECT_EQ(shape["head"]["paster"].size(), 1u);
  EXPECT_EQ(game.field("scene.level", "params")["trainID"], before.oldCars + 1);

  // Level select opens on the page it was left on.
  if (game.find("level_pages")->x != 0) {
    ASSERT_TRUE(
        game.run("drag 1 100 160 " + std::to_string(100 + 0.3 * realW) + " 160 300\nwait 400"));
  }
  const int stored = before.stars.is_array() ? int(before.stars.size()) : 0;
  EXPECT_TRUE(levelOpen(game, 1));
  EXPECT_EQ(levelOpen(game, 2), stored >= 1);
  ASSERT_TRUE(game.tap("level_cell1"));
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  game.wait(1500);
  ASSERT_TRUE(driveLevelOne(game));
  ASSERT_TRUE(waitShown(game, "win_home")) << "the run reached the house";
  nlohmann::json stars = before.stars.is_array() ? before.stars : nlohmann::json::array({0});
  stars[0] = 3;
  EXPECT_EQ(readJson(game, "level_stars.data"), stars);
  ASSERT_TRUE(tapShown(game, "win_home"));
  ASSERT_TRUE(game.waitForScene("scene.level"));
  EXPECT_TRUE(levelOpen(game, 2));
  EXPECT_EQ(game.field("level_cell1", "stars"), 3);
  EXPECT_EQ(levelOpen(game, 3), stored >= 2);

  ASSERT_TRUE(game.tap("level_home"));
  ASSERT_TRUE(game.waitForScene("scene.gallery"));
  const auto item = std::dynamic_pointer_cast<ButtonGroup>(shown(game, "gallery_car"));
  ASSERT_TRUE(item && item->restingFace->numChildren() > 1);
  EXPECT_EQ(item->restingFace->at(1)->name, train + "_s.png") << "the newest car comes first";
  ASSERT_TRUE(game.tap("gallery_trash"));
  ASSERT_TRUE(tapShown(game, "item_trash"));
  if (before.oldCars == 0) {
    ASSERT_TRUE(game.waitForScene("scene.home"));
    EXPECT_FALSE(game.find("raceEntry")->isVisible);
  } else {
    game.wait(500);
    ASSERT_TRUE(game.tap("gallery_home"));
    ASSERT_TRUE(game.waitForScene("scene.home"));
    EXPECT_TRUE(game.find("raceEntry")->isVisible);
  }
  game.wait(300);
  nlohmann::json left = cars;
  left.erase(left.size() - 1);
  EXPECT_EQ(readJson(game, "car_list.data"), left);
  for (const std::string& f : {train + ".png", train + "_s.png"})
    EXPECT_FALSE(fs::exists(fs::path(game.docs()) / f)) << f;
}

}  // namespace

TEST(WholeLoop, FirstCarIsDrivenToThreeStarsThenFoundInTheGalleryAndDeleted) {
  Scenario game;
  eng::setDrawingEnabled(false);  // the saves capture their pictures on their own
  playTheWholeLoop(game, {});
}

// Files the store cannot use: the game still reaches home and plays the whole loop, the damaged
// file is kept aside as it was, and every readable file keeps the child's data.
TEST(WholeLoop, ADamagedDocumentsFolderLosesNothingReadable) {
  constexpr long kOld = 1766400000;
  std::map<std::string, std::string> good;
  addCars(good, 1, kOld);
  good["level_stars.data"] = "[1, 2]";
  good["use.data"] = R"({"isMusic": true, "coursePage": 1, "saveCount": 1})";
  struct Case {
    const char* file;
    std::string text;
    bool keptAside;
  };
  const std::string list = good["car_list.data"];
  const Case cases[] = {
      {"use.data", R"({"isMusic": false, "coursePa)", true},
      {"use.data", "[true, 1, 0]", true},
      {"use.data", R"({"isMusic": "no", "coursePage": 2})", false},
      {"level_stars.data", "[3, 2, ", true},
      {"level_stars.data", R"({"1": 3})", true},
      {"car_list.data", list.substr(0, list.size() / 2), true},
      {"car_list.data", R"({"car": 1})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text);
    Scenario::Options o;
    o.files = good;
    o.files[c.file] = c.text;
    Scenario game(o);
    eng::setDrawingEnabled(false);
    Before before;
    before.oldCars = std::string(c.file) == "car_list.data" ? 0 : 1;
    before.stars = std::string(c.file) == "level_stars.data" ? nlohmann::json(nullptr)
                                                             : nlohmann::json::array({1, 2});
    playTheWholeLoop(game, before);
    if (::testing::Test::HasFatalFailure()) return;
    const fs::path docs = game.docs();
    if (c.keptAside) {
      EXPECT_EQ(game.readDoc(std::string(c.file) + ".damaged"), c.text);
    } else {
      EXPECT_FALSE(fs::exists(docs / (std::string(c.file) + ".damaged")));
    }
    // The earlier car's pictures and shape stay, listed or not.
    for (const auto& [name, bytes] : good) {
      if (name.find(std::to_string(kOld)) != std::string::npos) {
        EXPECT_EQ(game.readDoc(name), bytes) << name;
      }
    }
    if (before.oldCars) {
      EXPECT_EQ(readJson(game, "car_list.data"), nlohmann::json::parse(list));
    }
    game.finish();
  }
}

TEST(WholeLoop, ARunLostOnTheThornsIsRestartedFromTheStart) {
  Scenario::Options o = smallScreen();
  const fs::path car =
      fs::temp_directory_path() / ("grumbcar_loop_car_" + std::to_string(::getpid()));
  writeTestCar(car);
  for (const auto& e : fs::directory_iterator(car)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    o.files[e.path().filename().string()] = bytes.str();
  }
  fs::remove_all(car);
  o.files["train_1_s.png"] = o.files["train_1.png"];  // its thumbnail in the gallery
  o.files["level_stars.data"] = "[3]";
  Scenario game(o);
  eng::setDrawingEnabled(false);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  ASSERT_TRUE(game.tap("raceEntry"));
  ASSERT_TRUE(game.waitForScene("scene.gallery"));
  ASSERT_TRUE(tapShown(game, "gallery_car"));
  ASSERT_TRUE(game.waitForScene("scene.level"));
  ASSERT_TRUE(game.tap("level_cell2"));
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  game.wait(1500);
  // Full speed to just before the first thorn pit, then short pushes: too slow to fly over it,
  // the car drops in.
  ASSERT_TRUE(game.run("down 1 380 250"));
  ASSERT_TRUE(game.waitFor([&] { return hazardAhead(game) < 600; }, 60000)) << hazardAhead(game);
  ASSERT_TRUE(game.run("up 1 380 250"));

  for (int push = 0; push < 60 && !Game->stoped; ++push)
    ASSERT_TRUE(game.run("down 1 380 250\nwait 500\nup 1 380 250\nwait 300"));
  ASSERT_TRUE(Game->stoped);
  ASSERT_TRUE(waitShown(game, "fail_replay"));
  EXPECT_EQ(shown(game, "winOverlay"), nullptr) << "a hazard, not the house";
  EXPECT_EQ(readJson(game, "level_stars.data"), nlohmann::json::array({3}));
  ASSERT_TRUE(game.waitFor([&] { return game.printed("is failed"); }));
  ASSERT_TRUE(tapShown(game, "fail_replay"));
  ASSERT_TRUE(game.waitFor([&] { return !Game->stoped && shown(game, "failOverlay") == nullptr; }));
  ASSERT_EQ(game.scene(), "scene.playing");
  EXPECT_EQ(Game->roadID, 2);
  // The new run drives again from the start.
  game.wait(1500);
  ASSERT_TRUE(game.run("down 1 380 250\nwait 2000\nup 1 380 250\nwait 100"));
  EXPECT_FALSE(Game->stoped);
}

TEST(WholeLoop, ThePaintingOutlastsAPhoneSuspendInTheDesigner) {
  Scenario::Options o = smallScreen();
  o.platform = "Android";
  Scenario game(o);
  eng::setDrawingEnabled(false);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  ASSERT_TRUE(game.tap("drawEntry"));
  ASSERT_TRUE(game.waitForScene("scene.course"));
  ASSERT_TRUE(game.tap("course_cell1"));
  ASSERT_TRUE(game.waitForScene("scene.draw"));
  game.wait(300);
  ASSERT_TRUE(game.run("drag 1 150 100 300 100 250\nwait 20\ndrag 1 150 130 300 130 250\nwait 50"));
  ASSERT_TRUE(tapShown(game, "draw_next1"));  // on to the wheels
  game.wait(300);
  const int texels = paintedTexels(game);
  const size_t cells = head(game)->shapeMsg.size();
  ASSERT_GT(texels, 0);
  ASSERT_GT(cells, 20u);

  ASSERT_TRUE(game.run("suspend\nwait 500\nresume\nwait 300"));
  EXPECT_EQ(game.scene(), "scene.draw");
  EXPECT_NE(shown(game, "paintPanel"), nullptr) << "back on the painting panel";
  EXPECT_EQ(paintedTexels(game), texels);
  EXPECT_EQ(head(game)->shapeMsg.size(), cells);
  // One more stroke and the car goes on to be saved with everything painted.
  ASSERT_TRUE(game.run("drag 1 150 160 300 160 250\nwait 50"));
  for (int panel = 0; panel < 3; ++panel) {
    ASSERT_TRUE(tapShown(game, "draw_next1"));
    game.wait(300);
  }
  ASSERT_TRUE(tapShown(game, "draw_next"));
  ASSERT_TRUE(game.waitForScene("scene.level"));
  const nlohmann::json cars = readJson(game, "car_list.data");
  ASSERT_EQ(cars.size(), 1u);
  EXPECT_GT(readJson(game, cars[0]["train"]["GridShapesFile"])["head"]["shapeMsg"]["params"].size(),
            0u);
}
