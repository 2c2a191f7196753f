// Plain files only: what the documents folder holds is outside data, so a link, a folder, a pipe
// or a file too big to hold is never read, followed, replaced or removed.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

// What is at a path, the last step not followed when it is a symbolic link.
enum class FileKind { Missing, Regular, Link, Directory, Other };
FileKind fileKindAt(const std::string& fullPath);
// "a link", "a folder", "a pipe or device", for one-line reports.
const char* fileKindName(FileKind kind);

enum class ReadStatus { Ok, Missing, Refused };
// Reads a regular file whole, at most `maxBytes` of it: a link at the last step is not followed,
// a pipe is not waited on, a bigger file is refused. On refusal `why` says why in a few words.
ReadStatus readPlainFile(const std::string& fullPath, size_t maxBytes, std::string& out,
                         std::string* why = nullptr);
// The first `bytes` bytes (fewer when the file is shorter), under the same rules, and the size
// of the whole file in `fileSize` when given.
ReadStatus readPlainFileStart(const std::string& fullPath, size_t bytes, std::string& out,
                              std::string* why = nullptr, unsigned long long* fileSize = nullptr);

// True when nothing is there yet, or a regular file the game can read of at most `maxBytes`: what
// a save may replace. Anything else is not the game's to overwrite.
bool replaceable(const std::string& fullPath, size_t maxBytes);

// Removes the file only when it is a regular file of at most `maxBytes`; anything else stays.
// False when nothing went.
bool removePlainFile(const std::string& fullPath, size_t maxBytes);

// Moves a file to a new name only when nothing at all is at that name: what is there (a file, a
// link, a folder) is never replaced. False when something is there or the move failed.
bool renameIfFree(const std::string& from, const std::string& to);

// Writes `bytes` as a new file at `fullPath` that nothing held before: through a temporary beside
// it made afresh (never a link or a file already there), moved to its name only while nothing is
// at that name. False, with nothing left behind, when the name is taken or the write fails.
bool writeNewFile(const std::string& fullPath, const std::string& bytes);

}  // namespace eng
