// Car 1 of a saved car list: a 60 x 30 designer block of painted cells, two wheels and one still
// sticker, with its shape file and pictures, as the designer stores a car.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/media/picture.h"

// Writes a one-car save into the given directory: the car list, the shape file it names, and two
// pictures. The list's GridShapesFile and saveName must match the file names used at the end,
// since the record refers to its shape and picture by name. The shape's cells and the painted
// rectangle cover the same 240 x 120 area.
inline void writeTestCar(const std::filesystem::path& docs) {
  std::filesystem::create_directories(docs);
  nlohmann::json params = nlohmann::json::array();
  // 24 columns by 12 rows give 288 square cells around the origin, from -120 to 120 and from -60
  // to 60. Each shape lists its four corners in order round the square, starting at (x, y + 10).
  for (int x = -120; x < 120; x += 10)
    for (int y = -60; y < 60; y += 10)
      params.push_back({{"density", 10},
                        {"isSensor", false},
                        {"bounce", 0},
                        {"friction", 0.1},
                        {"filter", {{"groupIndex", -1}}},
                        {"shape", {x, y + 10, x, y, x + 10, y, x + 10, y + 10}}});
  auto wheel = [](double w, double ratio) {
    return nlohmann::json{{"width", w},
                          {"height", w},
                          {"offsetWheelRatio", ratio},
                          {"params", {{"filter", {{"groupIndex", -1}}}}}};
  };
  const nlohmann::json shape = {
      {"head",
       {{"shapeMsg", {{"offsetX", 0}, {"offsetY", 0}, {"params", params}}},
        {"wheel1", wheel(100, 0.3)},
        {"wheel2", wheel(100, 0.3)},
        {"paster",
         {{{"name", "paster1"}, {"pos", {{"x", 0}, {"y", 70}}}, {"scale", 1}, {"rotation", 0}}}}}}};
  const nlohmann::json record = {
      {"train", {{"name", "train_1"}, {"GridShapesFile", "trainShape_1"}}},
      {"head",
       {{"name", "g1"},
        {"saveName", "head_1"},
        {"wheel1", {{"name", "wheel3"}}},
        {"wheel2", {{"name", "wheel3"}}}}}};
  std::ofstream(docs / "car_list.data") << nlohmann::json::array({record}).dump();
  std::ofstream(docs / "trainShape_1") << shape.dump();
  eng::PixelImage body;
  body.w = 460;
  body.h = 270;
  body.rgba.assign(size_t(body.w) * body.h, 0);
  // The painted block is centred in the 460 x 270 picture: columns 110 to 349 and rows 75 to 194.
  // Pixels around it keep their zero alpha.
  for (int y = 75; y < 195; ++y)
    for (int x = 110; x < 350; ++x) body.rgba[size_t(y) * body.w + x] = 0xff3070f0u;
  eng::savePixelsPNG(body, (docs / "head_1.png").string());
  eng::savePixelsPNG(body, (docs / "train_1.png").string());
}
