// The game's own twelve courses driven in process with the whole-canvas car (car 1) and cars
// saved by the designer (car 2 on), and what a run came to.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/levels/level_config.h"
#include "game/scene/status/win.h"
#include "reference_designs.h"
#include "tests/driving/playing_fixture.h"

namespace fs = std::filesystem;

// The twelve levels, or with GRUMBCAR_COURSE_LEVEL=N only level N, while a course is tuned.
inline std::vector<int> courseLevels() {
  std::vector<int> levels;
  const char* only = std::getenv("GRUMBCAR_COURSE_LEVEL");
  for (int n = 1; n <= 12; ++n)
    if (!only || n == std::atoi(only)) levels.push_back(n);
  return levels;
}

// Car 1 is the whole-canvas car; cars 2, 3 and 4 are the reference designs in their order.
constexpr int kFullCar = 1;

struct Outcome {
  bool won = false, failed = false;
  int seconds = -1;  // time taken, as the win counts it
  int stars = -1;
  double carX = 0;  // where the car's body was when the run ended or the script ran out
  std::string describe() const {
    std::ostringstream s;
    s << (won      ? "won"
          : failed ? "failed"
                   : "neither won nor failed")
      << " after " << seconds << " s with " << stars << " stars, the car at x " << carX;
    return s.str();
  }
};

class Courses : public PlayingTest {
 protected:
  // withDesigns: the reference designs are made first (once per test program), in their own run
  // of the game, before this test's run starts.
  void start(bool withDesigns) {
    start(withDesigns ? referenceDesignFiles() : std::map<std::string, std::string>{});
  }
  // `designs`: a documents folder of cars saved by the designer (car 2 on is its car k - 1).
  void start(const std::map<std::string, std::string>& designs) {
    if (!designs.empty()) {
      ASSERT_EQ(designs.count("car_list.data"), 1u);
    }
    PlayingTest::SetUp();
    // The game's own courses instead of the driving tests' small ones.
    const fs::path levels = dir_ / "res" / "Levels";
    fs::remove_all(levels);
    fs::create_directory_symlink(fs::path(GRUMBCAR_RES_DIR) / "Levels", levels);
    // Every cell of the canvas painted, the game's own wheels, no sticker.
    nlohmann::json params = nlohmann::json::array();
    for (int x = -230; x < 230; x += 10)
      for (int y = -130; y < 130; y += 10)
        params.push_back({{"bounce", 0},
                          {"isSensor", false},
                          {"filter", {{"groupIndex", -1}}},
                          {"shape", {x, y + 10, x, y, x + 10, y, x + 10, y + 10}}});
    auto wheel = [](double ratio) {
      return nlohmann::json{{"width", 80},
                            {"height", 80},
                            {"offsetWheelRatio", ratio},
                            {"params", {{"filter", {{"groupIndex", -1}}}}}};
    };
    const nlohmann::json shape = {
        {"head",
         {{"shapeMsg", {{"offsetX", 0}, {"offsetY", 0}, {"params", params}}},
          {"wheel1", wheel(0.32)},
          {"wheel2", wheel(0.32)},
          {"paster", nlohmann::json::array()}}}};
    const fs::path docs = dir_ / "docs";
    std::ofstream(docs / "trainShape_1") << shape.dump();
    nlohmann::json cars = saveData->load("car_list.data", nlohmann::json::array()).value();
    for (const auto& [name, bytes] : designs) {
      if (name == "car_list.data") {
        for (const auto& car : nlohmann::json::parse(bytes)) cars.push_back(car);
      } else {
        std::ofstream(docs / name, std::ios::binary) << bytes;
      }
    }
    saveData->save("car_list.data", cars);
    TrainList = cars;
    eng::setPrintSink([this](const std::string& line) {
      if (line.rfind("spendTime ", 0) == 0) spent_ = std::stoi(line.substr(10));
    });
  }
  void SetUp() override {}

  // Plays a script of down, up and wait lines (as the solutions are written) on a new run of the
  // level with that car, and then lets the run go on for `after` ms.
  Outcome drive(int level, int car, const std::string& script, double after = 3000) {
    Outcome out;
    if (script.empty()) {
      ADD_FAILURE() << "level " << level << " has no solution";
      return out;
    }
    spent_ = -1;
    enter(level, car);
    std::istringstream lines(script);
    std::string line;
    auto over = [] { return winOverlay() || failed(); };
    // GRUMBCAR_COURSE_TRACE=1 prints where the car is twice a second, for tuning a course.
    const bool trace = std::getenv("GRUMBCAR_COURSE_TRACE") != nullptr;
    int frame = 0;
    auto step = [&] {
      frames(1);
      if (!trace || ++frame % 30 != 0) return;
      if (eng::DisplayObject* body = part("car"))
        std::printf("  %5.1f s  x %7.0f  y %5.0f  turned %4.0f\n", frame / 60.0, body->x, body->y,
                    body->rotation);
    };
    while (std::getline(lines, line) && !over()) {
      line = line.substr(0, line.find('#'));
      std::istringstream ss(line);
      std::string op;
      if (!(ss >> op)) continue;
      if (op == "wait") {
        double ms = 0;
        ss >> ms;
        for (double t = 0; t < ms && !over(); t += 1000.0 / 60) step();
      } else if (op == "down" || op == "up") {
        int id = 0;
        double x = 0, y = 0;
        ss >> id >> x >> y;
        if (trace) std::printf("  %5.1f s  %s %g\n", frame / 60.0, op.c_str(), x);
        eng::injectTouch(op == "down" ? eng::Phase::Began : eng::Phase::Ended, id, x, y);
      } else {
        ADD_FAILURE() << "not a touch or a wait: " << line;
        return out;
      }
    }
    for (double t = 0; t < after && !over(); t += 1000.0 / 60) step();
    if (trace) shot("level" + std::to_string(level) + "_car" + std::to_string(car) + "_end");
    if (eng::DisplayObject* body = part("car")) out.carX = body->x;
    out.won = winOverlay() != nullptr;
    out.failed = failed();
    if (out.won) {
      out.seconds = spent_;
      out.stars = starsFor(level, spent_);
    }
    return out;
  }

  static WinOverlay* winOverlay() { return dynamic_cast<WinOverlay*>(named("winOverlay")); }
  static bool failed() { return Game->stoped && !winOverlay(); }
  // The best stars stored for a level once the win's stars were revealed.
  int storedStars(int level) {
    frames(240);
    const auto stored = saveData->load("level_stars.data");
    if (!stored || !stored->is_array() || stored->size() < size_t(level)) return -1;
    return (*stored)[level - 1].get<int>();
  }

  int spent_ = -1;
};
