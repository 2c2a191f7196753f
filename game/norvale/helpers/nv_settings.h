// The level runtime's configuration (folders, image variants) and the guard on the file names that
// documents give.
#pragma once

#include <map>
#include <optional>
#include <string>

struct NorvaleSettingsTable {
  // Base name of a sheet image (its name without ".png") -> suffix of the variant to draw.
  std::optional<std::map<std::string, std::string>> imagesSubfolder =
      std::map<std::string, std::string>{{"R-road_road", ""},  {"R-road_road2", ""},
                                         {"R-road_stone", ""}, {"R-road_stone2", ""},
                                         {"R-road_wood", ""},  {"R-road_prop", ""}};
  std::string imagesSubfolder1 = "Levels/sprites";  // level images and sprite-sheet documents
  std::string levelsSubfolder = "Levels";           // level documents
};
// Names that documents give for files must stay inside the game's folders: no absolute paths, no
// ".." components, nothing empty.
bool nv_isSafeFileName(const std::string& name);
// folder + "/" + name; a name that is already absolute stands alone.
std::string nv_joinPath(const std::string& folder, const std::string& name);
bool nv_fileExists(const std::string& path);
