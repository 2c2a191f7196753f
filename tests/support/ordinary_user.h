// Checks that need an ordinary user's rights, also where the tests run as root (who reads every
// file, as CI does).
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

// Runs `check` with the rights of an ordinary user: as root, in a child process that gives up root
// first, once `folder` (when given) and everything in it are handed to that user. The result is
// the child's: false when the check fails or records a test failure there.
inline bool asOrdinaryUser(const std::filesystem::path& folder,
                           const std::function<bool()>& check) {
  if (::geteuid() != 0) return check();
  const uid_t nobody = 65534;
  if (!folder.empty()) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
      if (::chown(e.path().c_str(), nobody, nobody) != 0) return false;
    }
    if (::chown(folder.c_str(), nobody, nobody) != 0) return false;
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const bool dropped =
        ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
    const bool ok = dropped && check() && !::testing::Test::HasFailure();
    std::fflush(nullptr);
    ::_exit(dropped ? (ok ? 0 : 1) : 2);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not give up root";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
