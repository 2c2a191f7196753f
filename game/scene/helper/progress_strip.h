// The thin strip at the top of the driving screen: how far the car has come from the start
// towards the house.
#pragma once

#include "engine/display/display_object.h"
#include "engine/runtime/subscription.h"

struct ProgressStrip {
  eng::GroupPtr group;
  eng::ObjectPtr marker;  // the car's dot, from the strip's left end (start) to its right (house)
  double length = 0;      // of the strip, in content units
  eng::Subscription ticker;  // moves the marker after every frame's camera step
};

// Builds the strip in `view` and moves its marker as `car` nears `house`; both are watched
// weakly, and the strip stays at the start while either is missing.
ProgressStrip addProgressStrip(eng::Group& view, const eng::ObjectPtr& car,
                               const eng::ObjectPtr& house);

// 0 at the start, 1 at the house: the distance left against the distance at the start.
double progressBetween(double startDistance, double distanceLeft);
