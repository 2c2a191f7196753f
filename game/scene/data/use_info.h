// The default settings record kept in "use.data".
#pragma once

#include <nlohmann/json.hpp>

// Members a file written before they existed lacks are filled in from here when it is loaded.
inline nlohmann::json defaultUseInfo() {
  return {{"isMusic", true},      {"coursePage", 1},    {"saveCount", 0},
          {"soundEffects", true}, {"volume", 1.0},      {"windowFullscreen", false},
          {"windowWidth", 960},   {"windowHeight", 640}};
}
