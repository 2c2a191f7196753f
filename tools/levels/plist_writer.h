// Property-list text of JSON values, one element a line, as the level runtime reads it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace levels {

// Objects become dictionaries (keys in sorted order, so the text never changes between runs),
// arrays arrays, whole numbers integers, other numbers reals, texts strings.
std::string plistDocument(const nlohmann::json& root);

}  // namespace levels
