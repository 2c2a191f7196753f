// The handler only notes the signal and arms an alarm: everything else runs in the frame loop. A
// game that cannot reach the loop (a stalled write, a long build) is still ended by the alarm, so
// no stopped game lingers.
#include "engine/runtime/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace eng {

namespace {

volatile sig_atomic_t caught = 0;

void onStop(int sig) {
  if (caught != 0) {
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  caught = sig;
  // SIGALRM's default action ends the process should the orderly end not come in time.
  ::signal(SIGALRM, SIG_DFL);
  ::alarm(kStopGraceSeconds);
}

}  // namespace

void catchStopSignals() {
#ifndef __EMSCRIPTEN__
  struct sigaction sa {};
  sa.sa_handler = onStop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // not restarted: a write blocked on a full pipe gives way to the loop
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
#endif
}

int takeStopSignal() {
  const int sig = caught;
  if (sig != 0) caught = -1;  // handed out; a further signal still ends the game at once
  return sig > 0 ? sig : 0;
}

}  // namespace eng
