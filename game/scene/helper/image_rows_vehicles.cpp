// Catalogue rows of the car parts: wheels, stickers, their strip icons, template guides and models.
#include <string>

#include "game/scene/helper/image_rows.h"

namespace {

// Picking a wheel or a sticker up in the designer makes this sound.
constexpr int kPropSound = 13;
// A template cell of the picker sounds the tap of the thumbnail it shows.
constexpr int kTapSound = 1;

ImageEntry picture(const std::string& folder, std::optional<int> sound = std::nullopt) {
  ImageEntry e;
  e.type = kImage;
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
    rows["wheel" + std::to_string(i)] = picture(wheels, kPropSound);
    rows["icon_wheel" + std::to_string(i)] = picture(icons, kPropSound);
  }
  for (int i = 1; i <= 14; ++i)
    rows["icon_paster" + std::to_string(i)] = picture(icons, kPropSound);
  for (int i = 1; i <= 4; ++i) rows["paster" + std::to_string(i)] = picture(stickers, kPropSound);
  for (int i = 5; i <= 14; ++i) {
    ImageEntry e;
    e.type = kAnimationSprite;
    e.sheetName = "sheet_paster" + std::to_string(i);
    e.sequencePath = "assets/images/drawUI/Animations/";
    e.tiedAudioId = kPropSound;
    rows["ani_paster" + std::to_string(i)] = e;
  }
  for (int i = 1; i <= 12; ++i) {
    rows["g" + std::to_string(i)] = picture("assets/images/paint/guide/");
    rows["t" + std::to_string(i)] = picture("assets/images/paint/model/", kTapSound);
  }
  return rows;
}
