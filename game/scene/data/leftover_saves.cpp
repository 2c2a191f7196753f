// Only the writer's own temporary names are looked at, and only plain files among them: a link,
// a folder or a file the child put there under any other name stays.
#include "game/scene/data/leftover_saves.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "engine/files/folders.h"
#include "engine/files/plain_file.h"
#include "engine/media/picture.h"
#include "engine/runtime/runtime.h"
#include "game/scene/data/car_files.h"
#include "game/scene/data/data_manager.h"

namespace {

constexpr std::time_t kUnfinishedFor = 60 * 60;

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool isCarPicture(const std::string& name) {
  if (!endsWith(name, ".png")) return false;
  const std::string base = name.substr(0, name.size() - 4);
  if (isPlainCarName(base, "train_") || isPlainCarName(base, "head_")) return true;
  return endsWith(base, "_s") && isPlainCarName(base.substr(0, base.size() - 2), "train_");
}

}  // namespace

bool isLeftoverSaveName(const std::string& name) {
  if (!endsWith(name, kTemporarySuffix)) return false;
  const std::string saved = name.substr(0, name.size() - std::string(kTemporarySuffix).size());
  return saved == "use.data" || saved == "level_stars.data" || saved == "car_list.data" ||
         isPlainCarName(saved, "trainShape_") || isCarPicture(saved);
}

int removeLeftoverSaves(std::time_t now) {
  std::vector<std::string> found;
  if (DIR* d = ::opendir(eng::folderPath(eng::Folder::Documents).c_str())) {
    while (const dirent* e = ::readdir(d)) {
      if (isLeftoverSaveName(e->d_name)) found.push_back(e->d_name);
    }
    ::closedir(d);
  }
  int removed = 0;
  for (const std::string& name : found) {
    const std::string path = eng::pathFor(name, eng::Folder::Documents);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A time ahead of the clock proves nothing about its age: it stays.
    if (st.st_mtime > now - kUnfinishedFor) continue;
    if (eng::removePlainFile(path, eng::kMaxPictureBytes)) ++removed;
  }
  if (removed > 0) {
    eng::documentsWritten();
    eng::print("Removed " + std::to_string(removed) + " unfinished save" +
               (removed == 1 ? "" : "s") + " left by an earlier run");
  }
  return removed;
}
