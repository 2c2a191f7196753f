// The win overlay: the frame with the child's car, three star slots and home, restart and next.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "game/scene/helper/ui.h"

class WinOverlay : public eng::Group {
 public:
  std::shared_ptr<eng::Rect> maskHit;  // takes every touch; greyed once the frame has arrived
  eng::GroupPtr frameGroup;            // slides in from above the screen
  eng::ObjectPtr frame;
  eng::ObjectPtr carPicture;  // nullptr when the car's picture cannot be read
  ButtonPtr win_home, win_restart, win_next;
  std::vector<eng::ObjectPtr> starFrames;
  std::vector<eng::ObjectPtr> starsList;  // fields["originScale"]: the size each star grows to

  // Only the first button release of the overlay acts.
  bool armed = true;
};

// carPicture: base name of the whole-car picture in the documents folder, when there is one.
// Buttons start hidden; the driving screen shows them when the stars are revealed.
std::shared_ptr<WinOverlay> createWinScene(const std::optional<std::string>& carPicture,
                                           std::function<void()> home,
                                           std::function<void()> restart,
                                           std::function<void()> next);
