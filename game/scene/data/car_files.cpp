// A stored list is outside data: a name holding a path or ".." must never reach the file system,
// so only the exact forms the designer writes are used as file names.
#include "game/scene/data/car_files.h"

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
