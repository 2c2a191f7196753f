// The fail overlay: a banner that drops in over a greyed screen, with a replay button.
#pragma once

#include <functional>

#include "engine/display/display_object.h"
#include "game/scene/helper/ui.h"

class FailOverlay {
 public:
  // Builds the hidden overlay (banner above the screen) for one run; the caller inserts `group`.
  eng::GroupPtr createDropUI(std::function<void()> restart);
  void showFailed();
  // Hides the cover and makes the overlay ready again; the banner stays where it is.
  void initData();

  bool isFailed = false;  // while set, the driving screen's pause button does nothing
  bool buttonCanTouch = true;
  std::shared_ptr<eng::Rect> maskHit;
  eng::GroupPtr failBarGroup;
  eng::ObjectPtr death;
  ButtonPtr replay;
  eng::GroupPtr group;
};
