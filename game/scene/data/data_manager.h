// The store: JSON values saved to and loaded from files in the documents folder.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/files/folders.h"

// A save is written to NAME + this first and renamed over NAME when whole.
inline constexpr char kTemporarySuffix[] = ".tmp";
// Far more than a thousand cars' list or the largest shape file; a bigger file is not the game's.
inline constexpr size_t kMaxStoreBytes = size_t(8) << 20;
// Far deeper than anything the game writes; a deeper file is damaged, and every walk over stored
// values stays within this bound.
inline constexpr int kMaxStoredNesting = 64;

// The value of stored JSON text; nullopt when it does not decode or nests deeper than the bound.
std::optional<nlohmann::json> decodeStored(const std::string& text);

// What can still be kept of a stored text that does not decode whole (saying in one line each
// what is left out), or nullopt when nothing can.
using Mend = std::function<std::optional<nlohmann::json>(const std::string& text)>;

class SaveData {
 public:
  // Prints "File found: NAME" or "File dos not exist: NAME".
  bool doesFileExist(const std::string& name, eng::Folder folder);
  // Replaces the file whole; a crash mid-save leaves either the old or the new content. Object
  // members that are null are left out. Returns false (and writes nothing) when the file cannot
  // be written, when the value nests deeper than kMaxStoredNesting, or when what holds the name
  // is not the game's to replace: a link, a folder, a pipe, a file it cannot read or one far
  // bigger than any it writes.
  bool save(const std::string& name, const nlohmann::json& value);
  // The same atomic replacement for bytes that are not JSON (pictures).
  bool saveBytes(const std::string& name, const std::string& bytes);
  // The decoded file; a missing one is first written with the default. A file that does not
  // decode (nesting deeper than kMaxStoredNesting included), or (with a default) decodes to
  // another kind of value than the default (a record for a list; any number stands for any
  // other), is moved aside (see keepAside); then what `mend` keeps of a text that does not decode
  // takes its place, or else the default as for a missing file. A file that is there but cannot
  // be read (permissions, a link, a folder, a pipe, too large) is never replaced: one line, and
  // the default is returned. nullopt stands for "no value".
  std::optional<nlohmann::json> load(const std::string& name,
                                     const std::optional<nlohmann::json>& def = std::nullopt,
                                     const Mend& mend = nullptr);
  // Renames a documents file to NAME.damaged, or when a copy is already there to the first free
  // NAME.damaged.2, NAME.damaged.3, ... so no earlier copy is ever replaced. Returns the name it
  // now has; "" when it could not be moved (then it is where it was).
  std::string keepAside(const std::string& name);
};
