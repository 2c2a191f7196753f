// What the driving and drawing benchmarks share: the engine with the game's pictures, a painted
// car with 15 stickers, a driving run on a course as the driving scene builds it, and the ends of
// a frame of the plain SDL loop they are compared with.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/runtime/runtime.h"
#include "game/levels/course.h"
#include "game/scene/helper/create_car.h"

struct SDL_Renderer;

namespace bench {

// A 10 x 10 designer cell with its top-left corner at (x, y), as the designer stores it.
nlohmann::json bodyCell(int x, int y);
// The boundary cells of a car body with two windows (about 170 cells).
nlohmann::json windowedBody();
// A design of body cells `params`, two wheels and 15 stickers, some animated.
nlohmann::json carDesign(nlohmann::json params);
// The car record of that design; its body picture is "head_1.png" in the documents folder.
nlohmann::json carRecord();

// The engine started with `options` on the game's resources, drawing off, and a documents folder
// of its own (named after `name`) that holds the car's body picture; the game's catalogues loaded
// and the courses' gravity set.
struct BenchEngine {
  std::filesystem::path dir;
  bool ok = false;
  BenchEngine(const std::string& name, eng::RunOptions options);
  ~BenchEngine();
};

// The engine of the process, started by the first call and kept to its end: some video drivers
// (x11 under Xvfb) cannot be started again in the same process. nullptr when it could not start,
// or when it runs with another renderer or window size than `options` ask for.
BenchEngine* processEngine(const std::string& name, const eng::RunOptions& options);

// The game's level whose assembled course reaches furthest.
int longestGameLevel();

// One run as the driving scene builds it: the course of `level` (from `courseFolder`, empty for
// the game's own) and the car in camera layer 1, the camera on the car.
struct DrivingRun {
  eng::GroupPtr view;
  CameraPtr camera;
  Course course;
  CreateCar car;
  eng::ObjectPtr house;
  nlohmann::json design;

  DrivingRun(int level, const std::string& courseFolder, nlohmann::json carDesign,
             bool joinBodyCells = true);
  ~DrivingRun();
  // Builds the car afresh at the start.
  void newCar();
};

// Waits until the renderer has finished the frame (llvmpipe draws lazily).
void finishFrame(SDL_Renderer* r);
std::string rendererName(SDL_Renderer* r);
// One frame drawn by the engine, finished.
void engineFrame();
// The plain loop's frame: cleared to one colour, then finished and shown.
void plainBegin(SDL_Renderer* r, int red, int green, int blue);
void plainEnd(SDL_Renderer* r);

}  // namespace bench
