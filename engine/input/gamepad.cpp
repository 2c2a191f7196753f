// A stick or trigger counts as pressed past half way and as let go below a third, so a resting
// stick that trembles around the threshold does not chatter.
#include "engine/input/gamepad.h"

#include <map>
#include <string>
#include <utility>

#include "engine/runtime/events.h"
#include "engine/runtime/internal.h"

namespace eng {

namespace {

constexpr Sint16 kPress = 16384, kRelease = 10923;

// Per controller and axis: -1, 0 or 1, the direction held.
std::map<std::pair<int, int>, int>& axisState() { return rt().gamepadAxes; }

std::string axisKey(SDL_GameControllerAxis axis, int direction) {
  std::string name = std::string("pad ") + SDL_GameControllerGetStringForAxis(axis);
  const bool trigger =
      axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  if (!trigger) name += direction > 0 ? "+" : "-";
  return name;
}

void axisMoved(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  int& held = axisState()[{pad, axis}];
  int now = held;
  if (value >= kPress) now = 1;
  if (value <= -kPress) now = -1;
  if (held == 1 && value < kRelease) now = value <= -kPress ? -1 : 0;
  if (held == -1 && value > -kRelease) now = value >= kPress ? 1 : 0;
  if (now == held) return;
  if (held != 0) deliverKey({axisKey(axis, held), false});
  held = now;
  if (now != 0) deliverKey({axisKey(axis, now), true});
}

}  // namespace

void openGamepads() {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
  }
}

bool handleGamepadEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_IsGameController(ev.cdevice.which)) SDL_GameControllerOpen(ev.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Whatever it held is let go, so a car does not drive on by itself.
      for (auto& [key, held] : axisState()) {
        if (key.first != ev.cdevice.which || held == 0) continue;
        deliverKey({axisKey(static_cast<SDL_GameControllerAxis>(key.second), held), false});
        held = 0;
      }
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(ev.cdevice.which))
        SDL_GameControllerClose(pad);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = SDL_GameControllerGetStringForButton(
          static_cast<SDL_GameControllerButton>(ev.cbutton.button));
      if (name) deliverKey({std::string("pad ") + name, ev.type == SDL_CONTROLLERBUTTONDOWN});
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      axisMoved(ev.caxis.which, static_cast<SDL_GameControllerAxis>(ev.caxis.axis), ev.caxis.value);
      return true;
    default:
      return false;
  }
}

}  // namespace eng
