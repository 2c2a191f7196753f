// A wrong or empty resources folder would show a child grey boxes and silence with hundreds of
// "missing" lines; it is told once at start instead, by looking for the files before any is read.
#include "game/resources_check.h"

#include <vector>

#include "engine/files/folders.h"
#include "engine/files/plain_file.h"
#include "engine/media/picture.h"
#include "game/scene/helper/image_entry.h"
#include "game/scene/helper/sound_list.h"

namespace {

struct Tally {
  explicit Tally(const char* w) : what(w) {}
  const char* what;
  int wanted = 0, missing = 0;
  std::string firstMissing;
  void look(const std::string& name, bool there) {
    ++wanted;
    if (!there && missing++ == 0) firstMissing = name;
  }
  std::string said() const {
    return std::to_string(missing) + " of " + std::to_string(wanted) + " " + what + " (" +
           firstMissing + (missing > 1 ? ", ..." : "") + ")";
  }
};

bool present(const std::string& name) {
  return eng::fileKindAt(eng::pathFor(name)) != eng::FileKind::Missing;
}

}  // namespace

std::string missingResources() {
  Tally pictures{"pictures"}, sounds{"sounds"}, fonts{"fonts"};
  for (const auto& [key, row] : imageRows()) {
    if (row.type == ImageKind::Image || row.type == ImageKind::Image2)
      pictures.look(row.path + key + ".png",
                    !eng::pictureVariant(row.path + key + ".png").fullPath.empty());
  }
  for (const auto& [id, sound] : SoundCatalogue().soundList)
    sounds.look("sound/" + sound.name + ".mp3", present("sound/" + sound.name + ".mp3"));
  for (const char* font :
       {"fonts/rounded_bold.ttf", "fonts/system.ttf", "fonts/nemo_nightmares.ttf"})
    fonts.look(font, present(font));
  std::string out;
  for (const Tally* t : {&pictures, &sounds, &fonts}) {
    if (t->missing == 0) continue;
    out += (out.empty() ? "" : ", ") + t->said();
  }
  return out;
}
