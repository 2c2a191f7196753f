// One bad value must not hide every car: a damaged list is read record by record, by its
// brackets alone, so a record cut off or holding what JSON cannot say is the only one lost.
#include "game/scene/data/car_list.h"

#include <unordered_set>

#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/data/data_manager.h"

namespace {

constexpr char kListName[] = "car_list.data";

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The end of the element starting at `from`: the ',' or ']' after it at the list's own level,
// or text.size() when the text ends first.
size_t elementEnd(const std::string& text, size_t from) {
  int depth = 0;
  bool inString = false;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return i;
      --depth;
    } else if (c == ',' && depth == 0) {
      return i;
    }
  }
  return text.size();
}

void leftOut(int number, const std::string& why) {
  eng::print(std::string(kListName) + ": car " + std::to_string(number) + " " + why + "; left out");
}

}  // namespace

std::optional<nlohmann::json> keptCarRecords(const std::string& text) {
  size_t i = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  while (i < text.size() && blank(text[i])) ++i;
  if (i >= text.size() || text[i] != '[') return std::nullopt;
  ++i;
  nlohmann::json kept = nlohmann::json::array();
  for (int number = 1; i < text.size(); ++number) {
    while (i < text.size() && blank(text[i])) ++i;
    if (i >= text.size() || text[i] == ']') break;
    const size_t end = elementEnd(text, i);
    if (end >= text.size()) {
      leftOut(number, "is cut off");
      break;
    }
    if (end == i) {
      --number;  // an empty place between two commas holds no car
    } else if (std::optional<nlohmann::json> record = decodeStored(text.substr(i, end - i));
               record && record->is_object()) {
      kept.push_back(std::move(*record));
    } else {
      leftOut(number, "could not be read");
    }
    if (text[end] == ']') break;
    i = end + 1;
  }
  return kept;
}

std::optional<nlohmann::json> loadCarList() {
  if (!saveData) return std::nullopt;
  std::optional<nlohmann::json> list =
      saveData->load(kListName, nlohmann::json::array(), keptCarRecords);
  if (!list || !list->is_array()) return list;
  std::unordered_set<std::string> seen;
  nlohmann::json merged = nlohmann::json::array();
  for (nlohmann::json& record : *list) {
    if (seen.insert(record.dump()).second) merged.push_back(std::move(record));
  }
  const size_t copies = list->size() - merged.size();
  if (copies == 0) return merged;
  eng::print(std::string(kListName) + ": " + std::to_string(copies) + " cop" +
             (copies == 1 ? "y" : "ies") + " of a car merged into the first");
  saveData->save(kListName, merged);
  return merged;
}
