// Creature sheets hold four frames stacked top to bottom.
#include "game/scene/helper/animater.h"

#include <string>
#include <vector>

namespace {

// Builds the creature sprites: each public function passes its sheet size, frame boxes and cycle
// time to one shared builder, which loads the sheet, defines a four-frame sequence and selects it
// without starting it.
constexpr const char* kFolder = "assets/images/scene/playBkg/";

std::shared_ptr<eng::Sprite> creature(const std::string& name, double sheetW, double sheetH,
                                      const std::vector<eng::Box>& frames, double timeMs) {
  auto sheet =
      eng::newImageSheet(std::string(kFolder) + "sheet_" + name + ".png", sheetW, sheetH, frames);
  // One name serves as file part, sequence name and sprite name, so "bat1" loads sheet_bat1.png
  // and must be played as "bat1". The final 0 makes the sequence loop.
  auto sprite = eng::newSprite(sheet, {{name, {1, 2, 3, 4}, timeMs, 0}});
  sprite->name = name;
  sprite->setSequence(name);
  return sprite;
}

// Shared by bat1 and bat2, whose sheets have the same layout. The last box ends at 96 + 29 = 125,
// inside the sheet height of 126.
std::vector<eng::Box> batFrames() {
  return {eng::frameBox(2, 2, 40, 29), eng::frameBox(2, 34, 40, 29), eng::frameBox(2, 65, 40, 29),
          eng::frameBox(2, 96, 40, 29)};
}

}  // namespace

std::shared_ptr<eng::Sprite> createBat1() { return creature("bat1", 43, 126, batFrames(), 300); }
std::shared_ptr<eng::Sprite> createBat2() { return creature("bat2", 43, 126, batFrames(), 300); }

std::shared_ptr<eng::Sprite> createBat3() {
  return creature("bat3", 42, 139,
                  {eng::frameBox(2, 2, 39, 32), eng::frameBox(2, 37, 39, 32),
                   eng::frameBox(2, 71, 39, 32), eng::frameBox(2, 106, 39, 32)},
                  300);
}

std::shared_ptr<eng::Sprite> createSorc() {
  return creature("sorc", 55, 186,
                  {eng::frameBox(2, 2, 52, 44), eng::frameBox(2, 49, 52, 44),
                   eng::frameBox(2, 95, 52, 44), eng::frameBox(2, 141, 52, 44)},
                  400);
}
