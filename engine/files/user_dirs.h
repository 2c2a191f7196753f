// The desktop's named folders as `xdg-user-dir` names them (a localised desktop has "Bilder" or
// "Images" where another has "Pictures").
#pragma once

#include <string>

namespace eng {

// XDG_PICTURES_DIR from the environment, else from the user's user-dirs.dirs, else ~/Pictures;
// "" when there is no home folder either.
std::string userPicturesFolder();

// The value of `key` in the text of a user-dirs.dirs file, with $HOME expanded: only
// KEY="$HOME/..." or KEY="/..." count, as for xdg-user-dir. "" when the key is not there.
std::string userDirFromText(const std::string& text, const std::string& key,
                            const std::string& home);

}  // namespace eng
