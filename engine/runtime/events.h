// Frame, key, global touch and lifecycle listeners.
#pragma once

#include <functional>
#include <string>

#include "engine/display/display_object.h"

namespace eng {

// Called once a frame with the frame's time in ms since start.
int addEnterFrame(std::function<void(double timeMs)> fn);
void removeEnterFrame(int id);

struct KeyEvent {
  std::string keyName;  // "back" for the back key, otherwise SDL's lower-case key name
  bool down = true;
};
// Returning true consumes the key (the platform's default action does not happen).
int addKeyListener(std::function<bool(const KeyEvent&)> fn);
void removeKeyListener(int id);

// Touch listeners on the runtime itself, called after every object that was hit.
int addGlobalTouchListener(TouchListener fn);
void removeGlobalTouchListener(int id);

enum class SystemEvent { Start, Suspend, Resume, Exit };
int addSystemListener(std::function<void(SystemEvent)> fn);
void removeSystemListener(int id);

}  // namespace eng
