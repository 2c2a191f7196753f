// The level runtime's configuration (folders, image variants) and its one piece of shared state:
// the folder the current level's images and sprite-sheet documents come from.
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
extern NorvaleSettingsTable NorvaleSettings;

class NVSettings {
 public:
  static NVSettings& sharedInstance();
  std::string resourceDir;  // the app's resource folder until a level is loaded

 private:
  NVSettings();
};

// Where a sheet image named by a document is loaded from, relative to the resource folder.
std::string imageFileWithFolder(const std::string& imageFile);

// Names that documents give for files must stay inside the game's folders: no absolute paths, no
// ".." components, nothing empty.
bool nv_isSafeFileName(const std::string& name);
// folder + "/" + name; a name that is already absolute stands alone.
std::string nv_joinPath(const std::string& folder, const std::string& name);
bool nv_fileExists(const std::string& path);
