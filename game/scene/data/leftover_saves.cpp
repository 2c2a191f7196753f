// Only the store's own names are looked at (its temporaries, the designer's car file names), and
// only plain files among them: a link, a folder or a file the child put there under any other name
// stays.
#include "game/scene/data/leftover_saves.h"

#include <dirent.h>
#include <sys/stat.h>

#include <set>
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

// Names in the documents folder for which `keep` holds.
template <class Keep>
std::vector<std::string> namesWhere(Keep keep) {
  std::vector<std::string> found;
  if (DIR* d = ::opendir(eng::folderPath(eng::Folder::Documents).c_str())) {
    while (const dirent* e = ::readdir(d)) {
      if (keep(std::string(e->d_name))) found.push_back(e->d_name);
    }
    ::closedir(d);
  }
  return found;
}

// Removes those of `names` that are plain files untouched for an hour; how many went.
int removeOldPlainFiles(const std::vector<std::string>& names, std::time_t now) {
  int removed = 0;
  for (const std::string& name : names) {
    const std::string path = eng::pathFor(name, eng::Folder::Documents);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A time ahead of the clock proves nothing about its age: it stays.
    if (st.st_mtime > now - kUnfinishedFor) continue;
    if (eng::removePlainFile(path, eng::kMaxPictureBytes)) ++removed;
  }
  if (removed > 0) eng::documentsWritten();
  return removed;
}

// The record name a car file belongs to: "train_T" for both train pictures, "head_T", or the
// shape file's own name.
std::string ownerName(const std::string& file) {
  std::string base = endsWith(file, ".png") ? file.substr(0, file.size() - 4) : file;
  if (endsWith(base, "_s")) base.resize(base.size() - 2);
  return base;
}

}  // namespace

bool isCarFileName(const std::string& name) {
  return isCarPicture(name) || isPlainCarName(name, "trainShape_");
}

int removeUnlistedCarFiles(std::time_t now) {
  std::string text;
  if (eng::readPlainFile(eng::pathFor("car_list.data", eng::Folder::Documents), kMaxStoreBytes,
                         text) != eng::ReadStatus::Ok)
    return 0;
  const std::optional<nlohmann::json> list = decodeStored(text);
  if (!list || !list->is_array()) return 0;
  std::set<std::string> named;
  for (const nlohmann::json& record : *list) {
    for (const std::string& f : carFilesOf(record).files()) named.insert(f);
  }
  std::vector<std::string> copies;
  for (const std::string& c :
       namesWhere([](const std::string& n) { return n.rfind("car_list.data.damaged", 0) == 0; })) {
    std::string copy;
    if (eng::readPlainFile(eng::pathFor(c, eng::Folder::Documents), kMaxStoreBytes, copy) ==
        eng::ReadStatus::Ok)
      copies.push_back(std::move(copy));
  }
  const std::vector<std::string> unlisted = namesWhere([&](const std::string& n) {
    if (!isCarFileName(n) || named.count(n)) return false;
    const std::string quoted = "\"" + ownerName(n) + "\"";
    for (const std::string& copy : copies) {
      if (copy.find(quoted) != std::string::npos) return false;
    }
    return true;
  });
  const int removed = removeOldPlainFiles(unlisted, now);
  if (removed > 0)
    eng::print("Removed " + std::to_string(removed) + " car file" + (removed == 1 ? "" : "s") +
               " that no saved car names, left by an interrupted save");
  return removed;
}

bool isLeftoverSaveName(const std::string& name) {
  if (!endsWith(name, kTemporarySuffix)) return false;
  const std::string saved = name.substr(0, name.size() - std::string(kTemporarySuffix).size());
  return saved == "use.data" || saved == "level_stars.data" || saved == "car_list.data" ||
         isPlainCarName(saved, "trainShape_") || isCarPicture(saved);
}

int removeLeftoverSaves(std::time_t now) {
  const int removed = removeOldPlainFiles(namesWhere(isLeftoverSaveName), now);
  if (removed > 0) {
    eng::print("Removed " + std::to_string(removed) + " unfinished save" +
               (removed == 1 ? "" : "s") + " left by an earlier run");
  }
  return removed;
}
