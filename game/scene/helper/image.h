// The image catalogue: builds every picture of the game from its short key.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "game/scene/helper/image_entry.h"

namespace eng {
struct ImageSheet;
}

struct SheetRow {
  std::string path;       // frame-layout data name ("sheet_paster5")
  std::string imageName;  // sheet picture file
  std::shared_ptr<eng::ImageSheet> imageSheet;  // built by initImageSheetMsg
};

class ImageCatalogue {
 public:
  ImageCatalogue();
  // A new object for the key at the top level's origin, carrying `name` and `tiedAudioId` in its
  // fields (fields["tiedAudioId"] absent when the row has none); nullptr for an unknown kind.
  eng::ObjectPtr createImage(const std::string& key);
  void initImageSheetMsg();
  void initImages();

  std::map<std::string, ImageEntry> namePathHashtable;
  std::map<std::string, SheetRow> imageSheetHashtable;
};
