// Touch dispatch: which objects a touch hits, in which order, and stage focus.
#pragma once

#include <vector>

#include "engine/display/display_object.h"

namespace eng {

// Sends every later event of the touch to obj alone; nullptr releases the focus.
void setFocus(DisplayObject* obj, int touchId);
DisplayObject* focusOf(int touchId);

// The objects under a content point that can take a touch, in dispatch order.
std::vector<DisplayObject*> hitTest(Group& root, Point p);

// Delivers one touch event to the stage (used by the platform layer and the headless driver).
void injectTouch(Phase phase, int id, double x, double y);

}  // namespace eng
