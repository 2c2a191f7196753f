// Catalogue rows of the car parts: wheels, stickers, their strip icons, template guides and models.
#include <string>

#include "game/scene/helper/image_rows.h"
#include "game/scene/helper/sound_ids.h"

namespace {

// Picking a wheel or a sticker up in the designer makes the prop sound; a template cell of the
// picker sounds the tap of the thumbnail it shows.
using sound_id::kProp, sound_id::kTap;

ImageEntry picture(const std::string& folder, std::optional<int> sound = std::nullopt) {
  ImageEntry e;
  e.type = ImageKind::Image;
  e.path = folder;
  e.tiedAudioId = sound;
  return e;
}

}  // namespace

std::map<std::string, ImageEntry> vehicleImageRows() {
  std::map<std::string, ImageEntry> rows;
  const std::string wheels = "assets/images/drawUI/wheel/";
  const std::string icons = "assets/images/drawUI/icon/";
  const std::string stickers = "assets/images/drawUI/paster/";
  for (int i = 1; i <= 8; ++i) {
    rows["wheel" + std::to_string(i)] = picture(wheels, kProp);
    rows["icon_wheel" + std::to_string(i)] = picture(icons, kProp);
  }
  for (int i = 1; i <= 14; ++i) rows["icon_paster" + std::to_string(i)] = picture(icons, kProp);
  for (int i = 1; i <= 4; ++i) rows["paster" + std::to_string(i)] = picture(stickers, kProp);
  for (int i = 5; i <= 14; ++i) {
    ImageEntry e;
    e.type = ImageKind::AnimationSprite;
    e.sheetName = "sheet_paster" + std::to_string(i);
    e.sequencePath = "assets/images/drawUI/Animations/";
    e.tiedAudioId = kProp;
    rows["ani_paster" + std::to_string(i)] = e;
  }
  for (int i = 1; i <= 12; ++i) {
    rows["g" + std::to_string(i)] = picture("assets/images/paint/guide/");
    rows["t" + std::to_string(i)] = picture("assets/images/paint/model/", kTap);
  }
  return rows;
}
