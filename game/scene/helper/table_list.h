// The things a child chooses from: pens, wheels, stickers and car templates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/scene/helper/ui.h"

// The 14 pens of the designer's pen bar, in bar order, as button bar rows; their y sits on the
// current `Bottom`, so they are built on each call.
std::vector<ButtonBarRow> pencilList();

struct WheelItem {
  std::string name;      // icon in the strip
  std::string tiedName;  // picture created when the icon is dragged onto the car
};
const std::vector<WheelItem>& wheelsList();

struct PasterItem {
  std::string name;                          // icon in the strip
  std::string tiedName;                      // the sticker's name, kept by the stored car
  std::optional<std::string> animationName;  // key of the animated sticker, if it moves
};
const std::vector<PasterItem>& pastersList();

struct TrainItem {
  std::string name;      // thumbnail picture key
  std::string tiedName;  // guide picture key
  std::string maskName;  // base name of the paint mask
  double maskScale = 1;
  double offsetX = 0, offsetY = 0;      // shift of the paint mask
  double w1OffsetX = 0, w2OffsetX = 0;  // added to the wheels' 0.32 of the body width
};
const std::vector<TrainItem>& trainList();
