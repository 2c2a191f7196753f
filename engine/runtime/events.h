// Frame, late-frame, key, global touch and lifecycle listeners.
#pragma once

#include <functional>
#include <string>

#include "engine/display/display_object.h"
#include "engine/runtime/subscription.h"

namespace eng {

// Each returns the listener's subscription: it belongs to the current scene and goes with it
// (engine/runtime/subscription.h); cancel() ends it earlier.

// Called once every fixed step of the simulation (60 a second, whatever the frame rate), before
// the physics step, with the step's simulated time in ms since start.
Subscription addEnterFrame(std::function<void(double timeMs)> fn);
// Called once every fixed step after the physics step, the bodies' sync and the collision events:
// for whatever must see this step's body positions (a follow camera).
//   eng::addLateFrame([weak](double) { if (auto car = weak.lock()) camera.follow(*car); });
Subscription addLateFrame(std::function<void(double timeMs)> fn);

struct KeyEvent {
  std::string keyName;  // "back" for the back key, otherwise SDL's lower-case key name
  bool down = true;
};
// Returning true consumes the key (the platform's default action does not happen).
Subscription addKeyListener(std::function<bool(const KeyEvent&)> fn);

// Touch listeners on the runtime itself, called after every object that was hit.
Subscription addGlobalTouchListener(TouchListener fn);

// Resize: the window changed size (a drag, full screen on or off) and the metrics with it.
enum class SystemEvent { Start, Suspend, Resume, Exit, Resize };
Subscription addSystemListener(std::function<void(SystemEvent)> fn);

}  // namespace eng
