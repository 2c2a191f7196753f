// Level runtime settings, image paths and the file-name guard for document-supplied names.
#include "game/norvale/helpers/nv_settings.h"

#include <filesystem>

#include "engine/files/folders.h"  // Required for: the app's resource folder
#include "game/norvale/helpers/nv_plist.h"

// Builds the paths that level images and documents are looked up under, and screens names that
// come from documents. The shared state is resourceDir, held by one NVSettings built on first use
// and pointed elsewhere when a level is loaded. Path building and checking are separate steps:
// joining two parts checks nothing.
NorvaleSettingsTable NorvaleSettings;

NVSettings::NVSettings() : resourceDir(eng::folderPath(eng::Folder::Resource)) {}

NVSettings& NVSettings::sharedInstance() {
  static NVSettings s;
  return s;
}

// "R-road_wood.png" loses its last four characters, finds the suffix "" under "R-road_wood" and
// becomes "Levels/sprites/R-road_wood.png". Without a variant table the name passes through
// untouched.
std::string imageFileWithFolder(const std::string& imageFile) {
  if (!NorvaleSettings.imagesSubfolder) return imageFile;
  std::string base = imageFile.size() > 4 ? imageFile.substr(0, imageFile.size() - 4) : "";
  const auto& variants = *NorvaleSettings.imagesSubfolder;
  auto it = variants.find(base);
  std::string suffix;
  if (it != variants.end())
    suffix = it->second;
  else
    nv_print("Norvale: no image variant for " + base + "; the plain image is used");
  return NorvaleSettings.imagesSubfolder1 + "/" + base + suffix + ".png";
}

bool nv_isSafeFileName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
  if (name.size() > 1 && name[1] == ':') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

std::string nv_joinPath(const std::string& folder, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  if (folder.empty()) return name;
  return folder + "/" + name;
}

bool nv_fileExists(const std::string& path) {
  // With an error code passed in, a path that cannot be queried reads as absent instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
