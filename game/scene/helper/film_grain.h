// The old-film look laid over a screen: flickering grain, passing scratches and a dark vignette.
#pragma once

#include <array>

#include "engine/display/display_object.h"

struct TimerRecord;

struct FilmGrain {
  eng::GroupPtr group;  // the whole overlay, on top of what the screen held when it was added
  std::array<eng::ObjectPtr, 2> snow;
  std::array<eng::ObjectPtr, 3> scratches;
  eng::ObjectPtr vignette;
};

// Builds the overlay into `view` and starts its flicker and scratches with `timers`; clearing the
// record stops them, removing the view removes the pictures.
FilmGrain addFilmGrain(eng::Group& view, TimerRecord& timers);
