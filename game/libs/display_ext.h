// Tearing down a display group with its children and listeners.
#pragma once

#include "engine/display/display_object.h"

// Cleans the last child first, drops touch, tap and collision listeners, then removes the object.
void cleanGroup(eng::DisplayObject* obj);
