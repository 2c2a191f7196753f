// A saved car: its names, its shape data and the order its five files are written in, so a car is
// either stored whole or not at all.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.h"

struct CarNames {
  long long t = 0;
  std::string train;  // "train_" + t: the whole car (".png") and its thumbnail ("_s.png")
  std::string head;   // "head_" + t: the painted body (".png")
  std::string shape;  // "trainShape_" + t: the shape file
  std::vector<std::string> files() const;
};

CarNames carNamesAt(long long t);
// The names for a save at time t; when any of the four files is already in the documents folder
// (two saves in one second), the next free t.
CarNames freeCarNames(long long t);

struct WheelPlacement {
  double width = 0, height = 0;  // on-screen size in the designer
  double ratio = 0.32;           // offsetWheelRatio
  double offsetx = 0;            // centre x minus template centre x
  double offsety = 0;            // the template's lower edge, screen y
};

struct StickerPlacement {
  std::string name;
  std::optional<std::string> animationName;
  double x = 0, y = 0;    // centre, content coordinates
  double cx = 0, cy = 0;  // centre rounded up, for the keep-box
  double width = 0, height = 0;
  double scale = 1, rotation = 0;
};

// The template picture as it stood on the designer before the save took it away.
struct TemplateBox {
  double x = 0, y = 0;  // centre
  eng::Box bounds;
};

// Fills the shape template with the body fixtures, both wheels and the stickers on the car.
nlohmann::json buildShapeData(nlohmann::json shape, const nlohmann::json& params, double offsetX,
                              double offsetY, const WheelPlacement& wheel1,
                              const WheelPlacement& wheel2,
                              const std::vector<StickerPlacement>& stickers,
                              const TemplateBox& templ);

// The car record for the names, from the designer's working record.
nlohmann::json buildCarRecord(nlohmann::json record, const CarNames& names);

struct CarPictures {
  std::string train, thumb, head;  // PNG bytes
};

// Writes pictures and shape file (each atomically), then appends the record to "car_list.data"
// and reloads `TrainList`. Returns the new car's number; on any failure nothing of the car is
// left behind, the list is as it was, one line says what failed, and nullopt is returned.
std::optional<int> storeCar(const CarNames& names, const CarPictures& pictures,
                            const nlohmann::json& record, const nlohmann::json& shape);
