// Read straight from the user's file rather than by running xdg-user-dir: the same answer without
// a child process.
#include "engine/files/user_dirs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {

std::string userDirFromText(const std::string& text, const std::string& key,
                            const std::string& home) {
  std::istringstream lines(text);
  std::string line, found;
  while (std::getline(lines, line)) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] == '#') continue;
    if (line.compare(at, key.size(), key) != 0) continue;
    at += key.size();
    if (line.compare(at, 2, "=\"") != 0) continue;
    at += 2;
    const size_t end = line.find('"', at);
    if (end == std::string::npos) continue;
    std::string value = line.substr(at, end - at);
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      continue;
    }
    found = value;  // the last line of the key holds, as for the shell that reads the file
  }
  return found;
}

std::string userPicturesFolder() {
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg == '/') return xdg;
  const char* homeVar = std::getenv("HOME");
  const std::string home = homeVar ? homeVar : "";
  std::string config;
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/') {
    config = c;
  } else if (!home.empty()) {
    config = home + "/.config";
  }
  if (!config.empty()) {
    std::ifstream in(config + "/user-dirs.dirs");
    std::stringstream text;
    text << in.rdbuf();
    const std::string dir = userDirFromText(text.str(), "XDG_PICTURES_DIR", home);
    if (!dir.empty()) return dir;
  }
  return home.empty() ? "" : home + "/Pictures";
}

}  // namespace eng
