// Reads and removals through lstat and O_NOFOLLOW | O_NONBLOCK, so no link leads out of a folder
// and no pipe stops the game.
#include "engine/files/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

// lstat describes the link itself instead of what it points to, so a link to a regular file is
// Link, not Regular. Every lstat failure is reported as Missing.
FileKind fileKindAt(const std::string& fullPath) {
  struct stat st;
  if (::lstat(fullPath.c_str(), &st) != 0) return FileKind::Missing;
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  if (S_ISLNK(st.st_mode)) return FileKind::Link;
  if (S_ISDIR(st.st_mode)) return FileKind::Directory;
  return FileKind::Other;
}

const char* fileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::Missing:
      return "missing";
    case FileKind::Regular:
      return "a file";
    case FileKind::Link:
      return "a link";
    case FileKind::Directory:
      return "a folder";
    case FileKind::Other:
      return "a pipe or device";
  }
  return "something else";
}

namespace {

// An open regular file, or the status and reason it is not one.
ReadStatus openPlain(const std::string& fullPath, int& fd, off_t& size, std::string* why) {
  auto refuse = [&](const std::string& reason) {
    if (why) *why = reason;
    return ReadStatus::Refused;
  };
  // O_NONBLOCK lets the open of a pipe with no writer return at once, and O_NOFOLLOW makes it fail
  // when the last part of the path is a link. On Ok the caller owns fd and must close it.
  fd = ::open(fullPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    if (fileKindAt(fullPath) == FileKind::Link) return refuse("it is a link");
    return refuse(std::string("it cannot be opened (") + std::strerror(errno) + ")");
  }
  struct stat st;
  // The check is made on the open descriptor, not on the path, so it holds for the very file that
  // will be read even if the name is given to another one meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool dir = S_ISDIR(st.st_mode);
    ::close(fd);
    fd = -1;
    return refuse(dir ? "it is a folder" : "it is not a plain file");
  }
  size = st.st_size;
  return ReadStatus::Ok;
}

// Up to `limit` bytes from the start; false on a read error.
bool readUpTo(int fd, size_t limit, std::string& out, size_t hint) {
  // The hint only sizes the first buffer and may be wrong. With limit 10001 and a 5000-byte file
  // hinted as 5000, the first read fills the buffer, it grows to 9096, the next read returns 0 and
  // out is cut back to 5000.
  out.resize(std::min(limit, hint));
  size_t done = 0;
  while (true) {
    if (done == out.size()) {
      if (done >= limit) break;
      out.resize(std::min(limit, out.size() + 4096));
    }
    const ssize_t n = ::read(fd, &out[done], out.size() - done);
    // A signal that interrupts the read is no failure; the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  return true;
}

}  // namespace

ReadStatus readPlainFile(const std::string& fullPath, size_t maxBytes, std::string& out,
                         std::string* why) {
  out.clear();
  int fd = -1;
  off_t size = 0;
  const ReadStatus opened = openPlain(fullPath, fd, size, why);
  if (opened != ReadStatus::Ok) return opened;
  // Closes fd itself, so it may be called only while fd is still open, and its result must be
  // returned directly.
  auto tooLarge = [&] {
    ::close(fd);
    out.clear();
    if (why) *why = "it is too large (over " + std::to_string(maxBytes) + " bytes)";
    return ReadStatus::Refused;
  };
  // Refuses by the reported size first, so an oversized file is never loaded into memory.
  if (static_cast<unsigned long long>(size) > maxBytes) return tooLarge();
  // One byte past the cap tells a file that grew while it was read.
  if (!readUpTo(fd, maxBytes + 1, out, static_cast<size_t>(size))) {
    ::close(fd);
    out.clear();
    if (why) *why = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return ReadStatus::Refused;
  }
  // The read was allowed maxBytes + 1 bytes, so having more than maxBytes here means the file
  // outgrew the size reported at opening.
  if (out.size() > maxBytes) return tooLarge();
  ::close(fd);
  return ReadStatus::Ok;
}

ReadStatus readPlainFileStart(const std::string& fullPath, size_t bytes, std::string& out,
                              std::string* why, unsigned long long* fileSize) {
  out.clear();
  int fd = -1;
  off_t size = 0;
  const ReadStatus opened = openPlain(fullPath, fd, size, why);
  if (opened != ReadStatus::Ok) return opened;
  if (fileSize) *fileSize = static_cast<unsigned long long>(size);
  // A longer file is no error here: reading stops after `bytes`, and a shorter file gives a
  // shorter out. The size reported through fileSize is that of the whole file.
  const bool ok = readUpTo(fd, bytes, out, bytes);
  ::close(fd);
  if (!ok) {
    if (why) *why = "it cannot be read";
    return ReadStatus::Refused;
  }
  return ReadStatus::Ok;
}

// True when nothing is there, or when a regular file that can be opened for reading holds at most
// maxBytes. Links, folders and pipes are never replaceable.
bool replaceable(const std::string& fullPath, size_t maxBytes) {
  const FileKind k = fileKindAt(fullPath);
  if (k == FileKind::Missing) return true;
  if (k != FileKind::Regular) return false;
  int fd = -1;
  off_t size = 0;
  if (openPlain(fullPath, fd, size, nullptr) != ReadStatus::Ok) return false;
  ::close(fd);
  return static_cast<unsigned long long>(size) <= maxBytes;
}

bool removePlainFile(const std::string& fullPath, size_t maxBytes) {
  // The kind is tested apart from replaceable because that also accepts a missing file, and here
  // there must be one to remove.
  if (fileKindAt(fullPath) != FileKind::Regular || !replaceable(fullPath, maxBytes)) return false;
  return ::unlink(fullPath.c_str()) == 0;
}

bool renameIfFree(const std::string& from, const std::string& to) {
#if defined(__GLIBC__) && defined(RENAME_NOREPLACE)
  // One step, so another game on the same folder cannot slip a file in between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two errors mean that the call or its flag is unsupported, and lead to the two-step
  // way below. Any other, such as EEXIST for a taken name, is final.
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // Folders whose file system cannot promise it: the look and the move are two steps.
  if (fileKindAt(to) != FileKind::Missing) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// Writes to a hidden temporary first and renames it when complete, so fullPath never names a
// half-written file. An existing fullPath is left untouched and gives false.
bool writeNewFile(const std::string& fullPath, const std::string& bytes) {
  if (fileKindAt(fullPath) != FileKind::Missing) return false;
  const size_t slash = fullPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : fullPath.substr(0, slash + 1);
  // The temporary lies in the same folder, so the rename stays within one file system. For
  // "/d/a.json" the names tried are "/d/.a.json.part", then "/d/.a.json.part.2", up to ".100".
  const std::string base = "." + fullPath.substr(folder.size()) + ".part";
  // Whatever already holds a temporary's name (a link planted there, a crashed write) is passed by.
  int fd = -1;
  std::string part;
  for (int n = 1; n <= 100 && fd < 0; ++n) {
    part = folder + base + (n == 1 ? "" : "." + std::to_string(n));
    // O_EXCL creates the file or fails with EEXIST, so a file already there is never opened or
    // overwritten; only that error moves on to the next name.
    fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so each turn goes on from done.
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  // fsync comes before the rename, so the final name appears only after the bytes were flushed.
  bool ok = done == bytes.size() && ::fsync(fd) == 0;
  // close stands first in the expression so that it runs even when ok is already false.
  ok = ::close(fd) == 0 && ok;
  // If any step failed, or the name was taken in the meantime, the temporary is removed and the
  // caller gets false.
  if (ok && renameIfFree(part, fullPath)) return true;
  ::unlink(part.c_str());
  return false;
}

}  // namespace eng
