// The file-name guard for document-supplied names and the path helpers.
#include "game/norvale/helpers/nv_settings.h"

#include <filesystem>

bool nv_isSafeFileName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
  if (name.size() > 1 && name[1] == ':') return false;
  size_t start = 0;
  // The bound includes the end of the name, so the piece after a last slash is checked too. Whole
  // components are compared: "a/../b" is refused, "a..b" passes.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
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
  std::error_code ec;
  // The error-code form returns false instead of throwing when the path cannot be examined; a
  // directory gives false as well.
  return std::filesystem::is_regular_file(path, ec);
}
