// Game controllers as keys: every button and stick direction is delivered as a key named "pad "
// plus SDL's name for it ("pad a", "pad start", "pad dpleft", "pad leftx+", "pad righttrigger").
#pragma once

#include <SDL.h>

namespace eng {

// Opens the controllers already plugged in; later ones open as they arrive.
void openGamepads();
// Turns one SDL controller event into key events; false when the event is not a controller's.
bool handleGamepadEvent(const SDL_Event& ev);

}  // namespace eng
