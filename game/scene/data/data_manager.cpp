// The store keeps every file either at its old or its new content, and never overwrites a file
// it could not read: a child's cars must survive crashes and damaged files.
#include "game/scene/data/data_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/runtime/runtime.h"

namespace {

bool readWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// A member without a value is left out of its object, so a reader sees it absent, not null.
nlohmann::json withoutAbsentMembers(const nlohmann::json& v) {
  if (v.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!it.value().is_null()) out[it.key()] = withoutAbsentMembers(it.value());
    }
    return out;
  }
  if (v.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : v) out.push_back(withoutAbsentMembers(e));
    return out;
  }
  return v;
}

// The rename itself must reach the disk too, or a power cut could bring the old file back.
void syncFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool writeDurably(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  syncFolderOf(path);
  eng::documentsWritten();
  return true;
}

bool sameKind(const nlohmann::json& a, const nlohmann::json& b) {
  return a.type() == b.type() || (a.is_number() && b.is_number());
}

const char* kindName(const nlohmann::json& v) {
  if (v.is_array()) return "list";
  if (v.is_object()) return "record";
  if (v.is_number()) return "number";
  if (v.is_string()) return "text";
  if (v.is_boolean()) return "flag";
  return "value";
}

}  // namespace

bool SaveData::doesFileExist(const std::string& name, eng::Folder folder) {
  std::ifstream in(eng::pathFor(name, folder));
  if (in.is_open()) {
    eng::print("File found: " + name);
    return true;
  }
  eng::print("File dos not exist: " + name);
  return false;
}

bool SaveData::save(const std::string& name, const nlohmann::json& value) {
  return writeDurably(eng::pathFor(name, eng::Folder::Documents),
                      withoutAbsentMembers(value).dump());
}

bool SaveData::saveBytes(const std::string& name, const std::string& bytes) {
  return writeDurably(eng::pathFor(name, eng::Folder::Documents), bytes);
}

bool SaveData::keepAside(const std::string& name) {
  const std::string path = eng::pathFor(name, eng::Folder::Documents);
  const bool moved = std::rename(path.c_str(), (path + ".damaged").c_str()) == 0;
  if (moved) eng::documentsWritten();
  return moved;
}

std::optional<nlohmann::json> SaveData::load(const std::string& name,
                                             const std::optional<nlohmann::json>& def) {
  const std::string path = eng::pathFor(name, eng::Folder::Documents);
  if (doesFileExist(name, eng::Folder::Documents)) {
    std::string text;
    if (!readWhole(path, text)) return std::nullopt;
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
      if (!keepAside(name)) {
        eng::print("Could not read " + name + "; left it in place untouched");
        return def;
      }
      eng::print("Could not read " + name + "; kept it as " + name + ".damaged");
    } else if (def && !sameKind(value, *def)) {
      // Another kind of value than the reader keeps there would break every screen that reads it.
      const std::string holds = name + " holds no " + kindName(*def);
      if (!keepAside(name)) {
        eng::print(holds + "; left it in place untouched");
        return def;
      }
      eng::print(holds + "; kept it as " + name + ".damaged");
    } else {
      if (value.is_null()) return std::nullopt;
      return value;
    }
  } else if (std::error_code ec; std::filesystem::exists(path, ec)) {
    // There but unreadable (permissions): writing the default would replace the child's data.
    eng::print("Could not open " + name + "; left it in place untouched");
    return def;
  }
  const nlohmann::json initial = def ? *def : nlohmann::json();
  if (!save(name, initial)) return def;
  std::ifstream probe(path);
  if (!probe.is_open()) return def;
  probe.close();
  return load(name);
}
