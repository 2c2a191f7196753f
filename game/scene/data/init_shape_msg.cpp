// Neutral values only: a save fills every member before the file is written.
#include "game/scene/data/init_shape_msg.h"

namespace {

// The radius stays 0 until wheelEntry sets it from the wheel's width. wheelEntry also writes
// "params" whole, so a density or friction changed only here never reaches a saved car.
nlohmann::json wheel() {
  return {{"width", 0},
          {"height", 0},
          {"offsetWheelRatio", 0.32},
          {"offsetx", 0},
          {"offsety", 0},
          {"physicsType", "dynamic"},
          {"params",
           {{"density", 10},
            {"friction", 4},
            {"bounce", 0},
            {"radius", 0},
            {"isSensor", false},
            {"isBullet", true},
            {"filter", {{"groupIndex", -1}}}}}};
}

}  // namespace

// Both lists are spelled as array() because an empty brace pair would give null. buildShapeData
// later replaces "shapeMsg" and "paster" outright and fills the two wheels in place.
nlohmann::json shapeMsgTemplate() {
  return {{"head",
           {{"shapeMsg",
             {{"offsetX", 0},
              {"offsetY", 0},
              {"physicsType", "dynamic"},
              {"density", 10},
              {"friction", 5},
              {"bounce", 0},
              {"isSensor", false},
              {"isBullet", true},
              {"filter", {{"groupIndex", -1}}},
              {"params", nlohmann::json::array()}}},
            {"wheel1", wheel()},
            {"wheel2", wheel()},
            {"paster", nlohmann::json::array()}}}};
}
