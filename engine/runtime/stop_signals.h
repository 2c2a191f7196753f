// A request from outside to stop (SIGTERM, SIGINT, SIGHUP): the game ends as on exit, soon, and
// says by its status that it was stopped rather than done.
#pragma once

namespace eng {

// Seconds a stopped game has to end before the signal's own default ends it.
inline constexpr unsigned kStopGraceSeconds = 3;

// Catches the stop signals from now on (in place of SDL's own handler): the first of them is
// noted for takeStopSignal and gives the game kStopGraceSeconds; a second one ends it at once.
void catchStopSignals();
// The stop signal caught since the last call, or 0; each signal is handed out once.
int takeStopSignal();

}  // namespace eng
