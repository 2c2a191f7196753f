// The store keeps every file either at its old or its new content, and never overwrites a file
// it could not read: a child's cars must survive crashes and damaged files.
#include "game/scene/data/data_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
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
  return true;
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
  return writeDurably(eng::pathFor(name, eng::Folder::Documents), value.dump());
}

std::optional<nlohmann::json> SaveData::load(const std::string& name,
                                             const std::optional<nlohmann::json>& def) {
  const std::string path = eng::pathFor(name, eng::Folder::Documents);
  if (doesFileExist(name, eng::Folder::Documents)) {
    std::string text;
    if (!readWhole(path, text)) return std::nullopt;
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_discarded()) {
      if (value.is_null()) return std::nullopt;
      return value;
    }
    const std::string aside = path + ".damaged";
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
      eng::print("Could not read " + name + "; left it in place untouched");
      return def;
    }
    eng::print("Could not read " + name + "; kept it as " + name + ".damaged");
  }
  const nlohmann::json initial = def ? *def : nlohmann::json();
  if (!save(name, initial)) return def;
  std::ifstream probe(path);
  if (!probe.is_open()) return def;
  probe.close();
  return load(name);
}
