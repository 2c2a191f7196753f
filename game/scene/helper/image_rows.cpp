// Every picture key of the game: the interface rows joined with the vehicle rows.
#include "game/scene/helper/image_rows.h"

// The vehicle rows come from their own file; until it is part of the build they are simply absent.
__attribute__((weak)) std::map<std::string, ImageEntry> vehicleImageRows();

std::map<std::string, ImageEntry> imageRows() {
  std::map<std::string, ImageEntry> rows = uiImageRows();
  if (vehicleImageRows) {
    for (auto& [key, row] : vehicleImageRows()) rows.emplace(key, row);
  }
  return rows;
}
