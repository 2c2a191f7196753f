// Key names are SDL's, in lower case.
#include "game/scene/helper/drive_keys.h"

#include <algorithm>

DriveAction actionForKey(const std::string& k) {
  if (k == "right" || k == "d" || k == "pad dpright" || k == "pad leftx+" ||
      k == "pad righttrigger")
    return DriveAction::Forward;
  if (k == "left" || k == "a" || k == "pad dpleft" || k == "pad leftx-" || k == "pad lefttrigger")
    return DriveAction::Backward;
  if (k == "space" || k == "up" || k == "pad a") return DriveAction::Turn;
  if (k == "h" || k == "pad b") return DriveAction::Horn;
  if (k == "p" || k == "pad start") return DriveAction::Pause;
  return DriveAction::None;
}

int HeldDrive::press(const std::string& key, int direction) {
  // Dropping any earlier entry first means a repeated press leaves no duplicate, and it moves the
  // key to the back, where the latest press decides the direction.
  release(key);
  held_.push_back({key, direction});
  return direction;
}

int HeldDrive::release(const std::string& key) {
  held_.erase(
      std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.key == key; }),
      held_.end());
  // With right held and then left, letting go of left gives 1 again; an unknown key erases
  // nothing.
  return held_.empty() ? 0 : held_.back().direction;
}
