// The driving screen run in-process on small courses of our own and one stored car, with the
// game's real pictures and sounds. Set GRUMBCAR_SHOT_DIR (and GRUMBCAR_SHOT_WINDOW, "1280x720")
// to have the tests leave screenshots of what they drove.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sound_registry.h"
#include "engine/input/touch.h"
#include "engine/media/picture.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/runtime/events.h"
#include "engine/runtime/internal.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/config.h"
#include "game/globals.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/data/game.h"
#include "game/scene/data/use_info.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/sound_list.h"
#include "game/scene/loading.h"
#include "game/startup.h"
#include "tests/car_course/course_docs.h"
#include "tests/driving/run_objects.h"
#include "tests/driving/test_car.h"

// Where the level select stand-in was entered, and with what.
inline nlohmann::json& levelSelectParams() {
  static nlohmann::json params;
  return params;
}

class LevelSelectStandIn : public eng::Scene {
 public:
  void create(const nlohmann::json& params) override { levelSelectParams() = params; }
};

inline eng::DisplayObject* find(eng::DisplayObject& root,
                                const std::function<bool(const eng::DisplayObject&)>& match) {
  if (match(root)) return &root;
  if (auto* g = dynamic_cast<eng::Group*>(&root)) {
    for (const eng::ObjectPtr& c : g->children())
      if (auto* hit = find(*c, match)) return hit;
  }
  return nullptr;
}
inline eng::DisplayObject* named(const std::string& name) {
  return find(eng::stage(), [&](const eng::DisplayObject& o) { return o.name == name; });
}
inline eng::DisplayObject* part(const std::string& typeName) {
  return find(eng::stage(), [&](const eng::DisplayObject& o) {
    return o.fields.value("typeName", std::string()) == typeName;
  });
}
inline eng::Point centreOf(const eng::DisplayObject& o) {
  const eng::Box b = o.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// The parts of the car that carry a body: its body, floor, wheels and stickers.
inline std::vector<eng::DisplayObject*> carParts() {
  std::vector<eng::DisplayObject*> parts;
  if (auto* car = dynamic_cast<eng::Group*>(named("car")))
    for (const eng::ObjectPtr& p : car->children())
      if (eng::bodyOf(*p)) parts.push_back(p.get());
  return parts;
}

// Picks the whole car up and sets it down elsewhere, every body alike, through the objects the
// bodies follow (so its joints stay as they were): turned by `turn` degrees (clockwise on screen)
// about `about`, then moved by `by`, moving at `velocity` and not turning.
inline void moveCar(eng::Point by, double turn = 0, eng::Point about = {},
                    eng::Point velocity = {}) {
  const double a = turn * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  for (eng::DisplayObject* p : carParts()) {
    const double dx = p->x - about.x, dy = p->y - about.y;
    p->x = about.x + dx * c - dy * s + by.x;
    p->y = about.y + dx * s + dy * c + by.y;
    p->rotation += turn;
    const eng::BodyPtr body = eng::bodyOf(*p);
    body->setLinearVelocity(velocity.x, velocity.y);
    body->setAngularVelocity(0);
  }
}

class PlayingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("grumbcar_playing_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    makeResources();
    makeCar();
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.resourceDir = (dir_ / "res").string();
    o.docsDir = (dir_ / "docs").string();
    if (const char* shots = std::getenv("GRUMBCAR_SHOT_DIR")) shotDir_ = shots;
    if (const char* w = std::getenv("GRUMBCAR_SHOT_WINDOW"))
      std::sscanf(w, "%dx%d", &o.windowW, &o.windowH);
    ASSERT_TRUE(eng::init(o));
    eng::setDrawingEnabled(!shotDir_.empty());
    eng::audio::init();
    openRunObjects();
    setScreenMetrics();
    Game->start();
    TrainList = saveData->load("car_list.data", nlohmann::json::array()).value();
    level_stars = saveData->load("level_stars.data", nlohmann::json::array()).value();
    GameInfo = defaultUseInfo();
    openImageCatalogue();
    Image->initImageSheetMsg();
    loadingOverlay() = LoadingOverlay{};
    registerScenes();
    eng::registerScene("scene.level", [] { return std::make_unique<LevelSelectStandIn>(); });
    levelSelectParams() = nullptr;
  }

  void TearDown() override {
    eng::shutdown();
    closeGameContext();
    std::filesystem::remove_all(dir_);
  }

  // Courses: a short head and end, and the middle documents of levels 1, 2, 3, 5, 6, 7 and 12
  // (level 2 has a tall hazard block on its road, level 7 a low one that a car stands over). Level
  // 4's document is missing.
  void makeResources() {
    const std::filesystem::path res = dir_ / "res";
    std::filesystem::create_directories(res / "Levels");
    for (const auto& entry : std::filesystem::directory_iterator(GRUMBCAR_RES_DIR)) {
      if (entry.path().filename() == "Levels") continue;
      std::filesystem::create_directory_symlink(entry.path(), res / entry.path().filename());
    }
    const std::filesystem::path levels = res / "Levels";
    writeRoadSheet(levels);
    writeCourseDoc(levels / "levelhead.pnvs", flatRoad(2, "head"));
    writeCourseDoc(levels / "levelend.pnvs", flatRoad(3, "end"));
    for (const char* doc : {"level12", "level1", "level6", "level2", "level8"})
      writeCourseDoc(levels / (std::string(doc) + ".pnvs"), flatRoad(1, doc));
    std::vector<DocSprite> hazard = flatRoad(2, "haz");
    hazard.push_back({"block", 200, 200, 1, 8, 1, 0});
    writeCourseDoc(levels / "level10.pnvs", hazard);
    // 32 wide and 16 high: under the test car's belly, between its wheels.
    std::vector<DocSprite> low = flatRoad(2, "low");
    low.push_back({"step", 320, 252, 0.5, 1, 1, 0});
    writeCourseDoc(levels / "level5.pnvs", low);
  }

  void makeCar() { writeTestCar(dir_ / "docs"); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::stepFrame();
  }
  // Steps until `done` holds or `limit` frames have passed; whether it held.
  bool framesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      eng::stepFrame();
    }
    return done();
  }

  // Holds a key down until `done` holds (or `limit` frames), then lets go; whether it held.
  bool holdUntil(const std::string& name, const std::function<bool()>& done, int limit) {
    key(name, true);
    const bool ok = framesUntil(done, limit);
    key(name, false);
    return ok;
  }

  void enter(int level, int car = 1) {
    eng::SceneOptions opts;
    opts.params = {{"roadID", level}, {"trainID", car}};
    eng::gotoScene("scene.playing", opts);
    frames(8);  // the run starts 100 ms after the screen was built
  }

  void key(const std::string& name, bool down) { eng::deliverKey({name, down}); }
  void tap(eng::Point p) {
    eng::injectTouch(eng::Phase::Began, 1, p.x, p.y);
    frames(1);
    eng::injectTouch(eng::Phase::Ended, 1, p.x, p.y);
    frames(1);
  }

  void shot(const std::string& name) {
    if (shotDir_.empty()) return;
    std::filesystem::create_directories(shotDir_);
    eng::saveScreenshot((std::filesystem::path(shotDir_) / (name + ".png")).string());
  }

  std::filesystem::path dir_;
  std::string shotDir_;
};
