// Resource, documents and temporary folders, decided on first use unless set.
#include "engine/files/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/platform.h"
#include "engine/runtime/internal.h"

namespace fs = std::filesystem;

namespace eng {

// Where `cmake --install` puts the resources, relative to the prefix.
static constexpr const char* kInstalledResources = "share/grumbcar/res";

// Resolves the running program through Linux's /proc link; where that cannot be read, the current
// directory stands in.
static std::string executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

static std::string defaultFolder(Folder f) {
  std::error_code ec;
  switch (f) {
    case Folder::Resource: {
      // A build keeps `res` beside the executable; an installed game has it under its prefix.
      std::string beside = executableDir() + "/res";
      if (fs::is_directory(beside, ec)) return beside;
      // With the program in /usr/bin this is /usr/bin/../share/grumbcar/res, returned as
      // /usr/share/grumbcar/res.
      fs::path installed = fs::path(executableDir()) / ".." / kInstalledResources;
      if (fs::is_directory(installed, ec)) return installed.lexically_normal().string();
      return beside;
    }
    case Folder::Documents: {
      const char* xdg = std::getenv("XDG_DATA_HOME");
      const char* home = std::getenv("HOME");
      // A variable that is set but empty counts as unset, so the choice falls from XDG_DATA_HOME
      // to HOME and then to the temporary directory.
      fs::path base = xdg && *xdg     ? fs::path(xdg)
                      : home && *home ? fs::path(home) / ".local/share"
                                      : fs::temp_directory_path(ec);
      fs::path dir = base / "grumbcar";
      fs::create_directories(dir, ec);
      return dir.string();
    }
    case Folder::Temporary: {
      std::string tmpl = (fs::temp_directory_path(ec) / "grumbcar-XXXXXX").string();
      // mkdtemp replaces the X's inside tmpl itself, so the folder's real name is known only after
      // the call.
      if (::mkdtemp(tmpl.data())) {
        std::string made = tmpl;
        // Runs at shutdown: deletes the folder with its contents and empties the stored path, so a
        // later folderPath makes a new folder instead of naming the deleted one. The shared
        // fallback below registers no such removal, as it is not the game's own.
        onShutdown([made] {
          std::error_code e;
          fs::remove_all(made, e);
          rt().folders[static_cast<int>(Folder::Temporary)].clear();
        });
        return made;
      }
      return fs::temp_directory_path(ec).string();
    }
  }
  return ".";
}

std::string folderPath(Folder folder) {
  // An empty entry means not decided yet. The first call fills it and later calls reuse it, so the
  // temporary folder is made once, not on every request.
  std::string& p = rt().folders[static_cast<int>(folder)];
  if (p.empty()) p = defaultFolder(folder);
  return p;
}

// Setting "" makes the next folderPath choose the default again. A new resource folder also closes
// the open fonts, which were opened under the old setting.
void setFolderPath(Folder folder, const std::string& path) {
  rt().folders[static_cast<int>(folder)] = path;
  if (folder == Folder::Resource) rt().fonts.closeAll();
}

std::string pathFor(const std::string& name, Folder folder) {
  std::string dir = folderPath(folder);
  // An empty name gives the folder itself, with no slash added.
  if (name.empty()) return dir;
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool fileExists(const std::string& fullPath) {
  std::error_code ec;
  return fs::is_regular_file(fullPath, ec);
}

void documentsWritten() { platform::documentsWritten(); }

unsigned documentsNotKept() { return platform::documentsNotKept(); }

}  // namespace eng
