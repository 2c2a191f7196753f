// A stored list is outside data: a name holding a path or ".." must never reach the file system,
// so only the exact forms the designer writes are used as file names.
#include "game/scene/data/car_files.h"

#include <set>

#include "engine/files/folders.h"
#include "engine/files/plain_file.h"
#include "engine/media/picture.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/data/car_list.h"
#include "game/scene/data/data_manager.h"

bool isPlainCarName(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

namespace {

// The member when it is there: a plain name, or a mark that the record holds something else.
std::optional<std::string> member(const nlohmann::json& record, const char* part, const char* key,
                                  const char* prefix, bool& unsafe) {
  if (!record.is_object()) return std::nullopt;
  auto p = record.find(part);
  if (p == record.end() || !p->is_object()) return std::nullopt;
  auto v = p->find(key);
  if (v == p->end() || v->is_null()) return std::nullopt;
  if (v->is_string() && isPlainCarName(v->get<std::string>(), prefix)) return v->get<std::string>();
  if (!v->is_string() || !v->get<std::string>().empty()) unsafe = true;
  return std::nullopt;
}

}  // namespace

CarFiles carFilesOf(const nlohmann::json& record) {
  CarFiles f;
  f.train = member(record, "train", "name", "train_", f.unsafe);
  f.head = member(record, "head", "saveName", "head_", f.unsafe);
  f.shape = member(record, "train", "GridShapesFile", "trainShape_", f.unsafe);
  f.complete = f.train && f.head && f.shape;
  return f;
}

std::vector<std::string> filesNamedOnlyBy(const nlohmann::json& record,
                                          const nlohmann::json& others) {
  std::set<std::string> named;
  if (others.is_array()) {
    for (const nlohmann::json& other : others) {
      for (std::string& f : carFilesOf(other).files()) named.insert(std::move(f));
    }
  }
  std::vector<std::string> out;
  for (std::string& f : carFilesOf(record).files()) {
    if (!named.count(f)) out.push_back(std::move(f));
  }
  return out;
}

std::optional<StoredCar> readStoredCar(int trainID) {
  if (!saveData) return std::nullopt;
  const nlohmann::json list = loadCarList().value_or(nlohmann::json::array());
  if (!list.is_array() || trainID < 1 || static_cast<size_t>(trainID) > list.size() ||
      !list[trainID - 1].is_object())
    return std::nullopt;
  StoredCar car{list[trainID - 1], nullptr};
  // A shape file name that is a path would read, and create, files outside the documents folder.
  const CarFiles files = carFilesOf(car.record);
  if (files.shape) car.shape = saveData->load(*files.shape).value_or(nullptr);
  return car;
}

bool documentPicture(const std::string& file, const std::string& who, bool quietMissing) {
  const std::string path = eng::pathFor(file, eng::Folder::Documents);
  int w = 0, h = 0;
  std::string why;
  if (eng::pictureSize(path, &w, &h, &why)) return true;
  if (!(quietMissing && eng::fileKindAt(path) == eng::FileKind::Missing))
    eng::print(who + ": picture " + file + " left out: " + why);
  return false;
}

void removeCarFile(const std::string& file, const std::string& who) {
  const std::string path = eng::pathFor(file, eng::Folder::Documents);
  const eng::FileKind kind = eng::fileKindAt(path);
  if (kind == eng::FileKind::Missing) return;
  if (kind != eng::FileKind::Regular) {
    eng::print(who + ": " + file + " is " + eng::fileKindName(kind) + "; left in place");
    return;
  }
  // Nothing the game writes is this big: such a file is not the car's to take away.
  if (!eng::removePlainFile(path, eng::kMaxPictureBytes))
    eng::print(who + ": " + file + " could not be removed or is not the game's; left in place");
}

std::vector<std::string> CarFiles::files() const {
  std::vector<std::string> out;
  if (train) {
    out.push_back(*train + ".png");
    out.push_back(*train + "_s.png");
  }
  if (head) out.push_back(*head + ".png");
  if (shape) out.push_back(*shape);
  return out;
}
