// The pictures folder as xdg-user-dir reads it from user-dirs.dirs.
#include "engine/files/user_dirs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

TEST(UserDirs, PicturesFolderIsReadAsXdgUserDirReadsIt) {
  struct Case {
    const char* text;
    const char* want;
  };
  // The last assignment wins, so A then B gives B. A value must be closed by a quote and be
  // absolute or start with $HOME as a whole name, which rules out $HOMEWARD. Whatever does not
  // qualify gives an empty string.
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/kim/Bilder"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"/srv/photos\"\n",
       "/srv/photos"},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/kim/B"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/kim"},
      {"  XDG_PICTURES_DIR=\"$HOME/Images\"", "/home/kim/Images"},
      {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/unclosed\n", ""},
      {"#XDG_PICTURES_DIR=\"$HOME/Commented\"\n", ""},
      {"XDG_PICTURES_DIRS=\"$HOME/Other\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eng::userDirFromText(c.text, "XDG_PICTURES_DIR", "/home/kim"), c.want);
  }
}

TEST(UserDirs, TheUsersFileNamesTheFolderAndWithoutItPicturesUnderHome) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path config =
      fs::temp_directory_path() / ("grumbcar_dirs_" + std::to_string(::getpid()));
  fs::create_directories(config);
  // Copies the value, since later setenv calls may invalidate the pointer from getenv. The flag
  // tells an unset variable from an empty one.
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return std::pair<std::string, bool>(v ? v : "", v != nullptr);
  };
  const auto pictures = keep("XDG_PICTURES_DIR"), configHome = keep("XDG_CONFIG_HOME"),
             home = keep("HOME");
  // The variable outranks the file, as the last check shows, so it must be absent for the first
  // two.
  unsetenv("XDG_PICTURES_DIR");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("HOME", "/home/kim", 1);

  EXPECT_EQ(eng::userPicturesFolder(), "/home/kim/Pictures");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call reads it.
  std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(eng::userPicturesFolder(), "/home/kim/Bilder");
  setenv("XDG_PICTURES_DIR", "/tmp/given", 1);
  EXPECT_EQ(eng::userPicturesFolder(), "/tmp/given");

  for (const auto& [name, was] :
       {std::pair{"XDG_PICTURES_DIR", pictures}, std::pair{"XDG_CONFIG_HOME", configHome},
        std::pair{"HOME", home}}) {
    if (was.second) {
      setenv(name, was.first.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  fs::remove_all(config);
}
