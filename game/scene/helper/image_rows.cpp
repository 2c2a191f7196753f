// Every picture key of the game: the interface rows joined with the vehicle rows.
#include "game/scene/helper/image_rows.h"

std::map<std::string, ImageEntry> imageRows() {
  std::map<std::string, ImageEntry> rows = uiImageRows();
  for (auto& [key, row] : vehicleImageRows()) rows.emplace(key, row);
  return rows;
}
