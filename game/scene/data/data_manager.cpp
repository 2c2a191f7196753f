// The store keeps every file either at its old or its new content, and never overwrites a file
// it could not read: a child's cars must survive crashes and damaged files.
#include "game/scene/data/data_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/files/plain_file.h"
#include "engine/media/picture.h"
#include "engine/runtime/runtime.h"

namespace {

// Set-aside copies of one file the store keeps before it leaves a damaged file in place.
constexpr int kMaxAsideCopies = 100;

// A member without a value is left out of its object, so a reader sees it absent, not null.
// False, and `out` unfinished, when the value nests deeper than any stored value may.
bool withoutAbsentMembers(const nlohmann::json& v, nlohmann::json& out, int depth = 1) {
  if (!v.is_structured()) {
    out = v;
    return true;
  }
  if (depth > kMaxStoredNesting) return false;
  out = v.is_object() ? nlohmann::json::object() : nlohmann::json::array();
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (v.is_object() && it.value().is_null()) continue;
    nlohmann::json part;
    if (!withoutAbsentMembers(it.value(), part, depth + 1)) return false;
    if (v.is_object()) {
      out[it.key()] = std::move(part);
    } else {
      out.push_back(std::move(part));
    }
  }
  return true;
}

// Looks at the text alone, so no deep value is ever built: brackets outside strings.
bool nestsDeeperThan(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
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

bool writeDurably(const std::string& path, const std::string& text, size_t maxBytes) {
  const std::string tmp = path + kTemporarySuffix;
  // Whatever is at the name must be a plain file the game may replace, never a link it would
  // write through or a folder.
  if (!eng::replaceable(path, maxBytes) || !eng::replaceable(tmp, maxBytes)) return false;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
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

std::optional<nlohmann::json> decodeStored(const std::string& text) {
  if (nestsDeeperThan(text, kMaxStoredNesting)) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

bool SaveData::doesFileExist(const std::string& name, eng::Folder folder) {
  std::string none;
  if (eng::readPlainFileStart(eng::pathFor(name, folder), 0, none) == eng::ReadStatus::Ok) {
    eng::print("File found: " + name);
    return true;
  }
  eng::print("File dos not exist: " + name);
  return false;
}

bool SaveData::save(const std::string& name, const nlohmann::json& value) {
  nlohmann::json stored;
  if (!withoutAbsentMembers(value, stored)) {
    eng::print("Could not save " + name + ": it nests deeper than " +
               std::to_string(kMaxStoredNesting) + " levels");
    return false;
  }
  return writeDurably(eng::pathFor(name, eng::Folder::Documents), stored.dump(), kMaxStoreBytes);
}

bool SaveData::saveBytes(const std::string& name, const std::string& bytes) {
  return writeDurably(eng::pathFor(name, eng::Folder::Documents), bytes, eng::kMaxPictureBytes);
}

std::string SaveData::keepAside(const std::string& name) {
  const std::string path = eng::pathFor(name, eng::Folder::Documents);
  // An earlier copy may be a parent's only way back to a child's cars. The bound keeps a folder
  // full of copies from holding up the start; past it the file stays where it is.
  for (int n = 1; n <= kMaxAsideCopies; ++n) {
    const std::string aside = name + ".damaged" + (n == 1 ? "" : "." + std::to_string(n));
    const std::string to = eng::pathFor(aside, eng::Folder::Documents);
    if (eng::renameIfFree(path, to)) {
      eng::documentsWritten();
      return aside;
    }
    // Only a taken name sends it on to the next one; a folder that refuses the move refuses all.
    if (eng::fileKindAt(to) == eng::FileKind::Missing) return "";
  }
  return "";
}

std::optional<nlohmann::json> SaveData::load(const std::string& name,
                                             const std::optional<nlohmann::json>& def,
                                             const Mend& mend) {
  const std::string path = eng::pathFor(name, eng::Folder::Documents);
  if (doesFileExist(name, eng::Folder::Documents)) {
    std::string text, why;
    const eng::ReadStatus read = eng::readPlainFile(path, kMaxStoreBytes, text, &why);
    if (read == eng::ReadStatus::Missing) return std::nullopt;
    if (read == eng::ReadStatus::Refused) {
      eng::print("Could not read " + name + ": " + why + "; left it in place untouched");
      return def;
    }
    const std::optional<nlohmann::json> decoded = decodeStored(text);
    static const nlohmann::json kNoValue;
    const nlohmann::json& value = decoded ? *decoded : kNoValue;
    if (!decoded) {
      const std::string aside = keepAside(name);
      if (aside.empty()) {
        eng::print("Could not read " + name + "; left it in place untouched");
        return def;
      }
      eng::print("Could not read " + name + "; kept it as " + aside);
      if (std::optional<nlohmann::json> kept = mend ? mend(text) : std::nullopt;
          kept && (!def || sameKind(*kept, *def)) && save(name, *kept))
        return kept;
    } else if (def && !sameKind(value, *def)) {
      // Another kind of value than the reader keeps there would break every screen that reads it.
      const std::string holds = name + " holds no " + kindName(*def);
      const std::string aside = keepAside(name);
      if (aside.empty()) {
        eng::print(holds + "; left it in place untouched");
        return def;
      }
      eng::print(holds + "; kept it as " + aside);
    } else {
      if (value.is_null()) return std::nullopt;
      return value;
    }
  } else if (const eng::FileKind kind = eng::fileKindAt(path); kind != eng::FileKind::Missing) {
    // There but not readable (permissions, a link, a folder, a pipe): writing the default would
    // replace the child's data or write through a link.
    const std::string what = kind == eng::FileKind::Regular
                                 ? std::string("it cannot be opened")
                                 : std::string("it is ") + eng::fileKindName(kind);
    eng::print("Could not open " + name + ": " + what + "; left it in place untouched");
    return def;
  }
  const nlohmann::json initial = def ? *def : nlohmann::json();
  if (!save(name, initial)) return def;
  if (eng::fileKindAt(path) != eng::FileKind::Regular) return def;
  return load(name);
}
