// The desktop side: a self-paced frame loop, documents on disk as they are, the desktop's opener
// through SDL.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"

extern char** environ;

namespace eng::platform {

void runFrames(const std::function<void()>& start, const std::function<bool(double)>& frame) {
  start();
  const double frameMs = 1000.0 / 60.0;
  Uint64 freq = SDL_GetPerformanceFrequency(), t0 = SDL_GetPerformanceCounter();
  auto wallMs = [&] { return double(SDL_GetPerformanceCounter() - t0) * 1000.0 / double(freq); };
  double deadline = 0;
  for (;;) {
    if (!isHeadless()) {
      deadline += frameMs;
      double wait = deadline - wallMs();
      if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(wait * 1000)));
      } else if (wait < -frameMs) {
        deadline = wallMs();  // after a stall, go on from now instead of racing to catch up
      }
    }
    if (!frame(wallMs())) return;
  }
}

void documentsWritten() {}

unsigned documentsNotKept() { return 0; }

void photoAdded(const std::string&) {}

bool openAddress(const std::string& url) {
#if SDL_VERSION_ATLEAST(2, 0, 14)
  // SDL starts the desktop's opener from a child it waits for, so none is left behind.
  return SDL_OpenURL(url.c_str()) == 0;
#else
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // The opener hands the address on and ends; waiting for it keeps no defunct child behind.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
#endif
}

}  // namespace eng::platform
