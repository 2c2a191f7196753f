// Frame layouts of the ten sticker sheets and the sequences of the animated stickers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/display/sprite.h"
#include "engine/media/image_sheet.h"

struct SheetLayout {
  double sheetContentWidth = 0, sheetContentHeight = 0;
  std::vector<eng::Box> frames;
  std::map<std::string, int> frameIndex;  // frame name -> frame number, from 1
  // Frame number of a name, 0 when the sheet has no such frame.
  int getFrameIndex(const std::string& name) const;
};

// The layout module at "assets/images/drawUI/SpriteSheet/" + sheet key; nullptr when unknown.
const SheetLayout* sheetLayoutModule(const std::string& modulePath);

// getAnimationSequences of the sequence module at "assets/images/drawUI/Animations/" + key: one
// entry keyed by the sequence name; empty when unknown.
std::map<std::string, eng::SpriteSequence> animationSequences(const std::string& modulePath);
