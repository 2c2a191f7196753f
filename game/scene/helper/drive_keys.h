// Keys and game-controller input of the driving screen, as the actions touch already has.
#pragma once

#include <string>
#include <vector>

enum class DriveAction { None, Forward, Backward, Turn, Horn, Pause };

// Arrows and D/A drive, space or up turns, H honks, P pauses; a controller's stick, pad or
// triggers drive, A turns, B honks, Start pauses. The engine names controller input "pad " and
// SDL's name of the button or axis, with + or - for a stick's direction ("pad leftx+").
DriveAction actionForKey(const std::string& keyName);

// Which drive keys are held, so that letting go of one while another is held goes on with the
// other, and letting go of the last releases the drive.
class HeldDrive {
 public:
  // Returns the drive direction after the key event: 1, -1 or 0.
  int press(const std::string& keyName, int direction);
  int release(const std::string& keyName);
  void clear() { held_.clear(); }
  bool any() const { return !held_.empty(); }

 private:
  struct Held {
    std::string key;
    int direction;
  };
  std::vector<Held> held_;  // in pressing order; the last one drives
};
