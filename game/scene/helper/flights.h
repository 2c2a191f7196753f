// Bats and the sorceress crossing the night sky behind the course now and then.
#pragma once

#include "engine/display/display_object.h"

// A flock of 8 to 15 bats of one kind rising across the screen for 5 s, with their sound.
void launchBatFlight(eng::Group& creatures);
// The sorceress crossing the screen one way or the other in 5 s, speeding up as she goes.
void launchSorceressFlight(eng::Group& creatures);
