// The image catalogue: builds every picture of the game from its short key.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/display_object.h"
#include "game/scene/helper/image_entry.h"

namespace eng {
struct ImageSheet;
}

struct SheetRow {
  std::string path;                             // frame-layout data name ("sheet_paster5")
  std::string imageName;                        // sheet picture file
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
  // The one-frame sheets of the isInit rows, by key (built by initImages).
  std::map<std::string, std::shared_ptr<eng::ImageSheet>> initSheets;

  // Logical size of the picture `path` + key + suffix + ".png" (resource folder) divided by the
  // variant's factor; nullopt when the file cannot be read.
  static std::optional<std::pair<double, double>> measureImage(const std::string& path,
                                                               const std::string& key,
                                                               const std::string& suffix,
                                                               double factor);
  bool sheetsReady() const { return sheetsReady_; }

 private:
  bool sheetsReady_ = false;
  std::vector<eng::ObjectPtr> warmBrushes_;  // kept on the stage for the whole run
};
