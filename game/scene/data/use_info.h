// The default settings record kept in "use.data".
#pragma once

#include <nlohmann/json.hpp>

inline nlohmann::json defaultUseInfo() {
  return {{"isMusic", true}, {"coursePage", 1}, {"saveCount", 0}};
}
