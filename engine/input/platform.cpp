// SDL events of the desktop window: mouse and fingers as touches, keys, lifecycle, resizing.
#include <SDL.h>

#include <cctype>

#include "engine/input/gamepad.h"
#include "engine/input/touch.h"
#include "engine/runtime/internal.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/stop_signals.h"

namespace eng {

// Window coordinates (points) to content units; the renderer may have more pixels than points.
static Point toContent(double wx, double wy) {
  Runtime& r = rt();
  int ww = 1, wh = 1;
  // With no window the size stays 1 x 1, and a reported zero is raised to 1 below, so the division
  // always has a usable divisor.
  if (r.window) SDL_GetWindowSize(r.window, &ww, &wh);
  const ScreenMetrics& m = r.metrics;
  // Points become output pixels first, because the offset and scale are in pixels. With a
  // 400-point window, 800 pixels wide, offsetX 40 and scale 2, wx 100 gives px 200 and content x
  // (200 - 40) / 2 = 80.
  double px = wx * m.windowW / std::max(ww, 1), py = wy * m.windowH / std::max(wh, 1);
  return {(px - m.offsetX) / m.scale, (py - m.offsetY) / m.scale};
}

static std::string keyName(SDL_Keycode k) {
  if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return "back";
#ifdef __EMSCRIPTEN__
  // A browser's own back key; the game has no text field it could be wanted in.
  if (k == SDLK_BACKSPACE) return "back";
#endif
  std::string n = SDL_GetKeyName(k);
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n;
}

// The smallest id from 1 that no finger on the screen has (the mouse is 0).
static int freeFingerId(const std::map<SDL_FingerID, int>& fingers) {
  // Numbers given back are reused: with 1 and 3 in the map the next finger gets 2. The map is
  // finite, so the loop ends.
  for (int id = 1;; ++id) {
    bool taken = false;
    for (const auto& kv : fingers) taken = taken || kv.second == id;
    if (!taken) return id;
  }
}

void pollPlatformEvents() {
  Runtime& r = rt();
  // Stopped from outside: the game ends as on exit, and its status says it was stopped.
  if (const int sig = takeStopSignal()) {
    sendSystemEvent(SystemEvent::Exit);
    requestExit(128 + sig);
  }
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  auto& fingers = r.fingers;
  if (!r.gamepadsOpened && !r.opts.headless) openGamepads();
  r.gamepadsOpened = true;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        sendSystemEvent(SystemEvent::Exit);
        requestExit(0);
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !r.suspended) {
          r.suspended = true;
          sendSystemEvent(SystemEvent::Suspend);
        } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED && r.suspended) {
          r.suspended = false;
          sendSystemEvent(SystemEvent::Resume);
        } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          const ScreenMetrics before = r.metrics;
          updateOutputSize();
          if (r.metrics.windowW != before.windowW || r.metrics.windowH != before.windowH)
            sendSystemEvent(SystemEvent::Resize);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
          Point p = toContent(ev.button.x, ev.button.y);
          injectTouch(ev.type == SDL_MOUSEBUTTONDOWN ? Phase::Began : Phase::Ended, 0, p.x, p.y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID && (ev.motion.state & SDL_BUTTON_LMASK)) {
          Point p = toContent(ev.motion.x, ev.motion.y);
          injectTouch(Phase::Moved, 0, p.x, p.y);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const ScreenMetrics& m = r.metrics;
        double px = ev.tfinger.x * m.windowW, py = ev.tfinger.y * m.windowH;
        Point p{(px - m.offsetX) / m.scale, (py - m.offsetY) / m.scale};
        int id = 0;
        if (ev.type == SDL_FINGERDOWN) {
          id = freeFingerId(fingers);
          fingers[ev.tfinger.fingerId] = id;
        } else {
          auto it = fingers.find(ev.tfinger.fingerId);
          if (it == fingers.end()) break;
          id = it->second;
          if (ev.type == SDL_FINGERUP) fingers.erase(it);
        }
        Phase ph = ev.type == SDL_FINGERDOWN ? Phase::Began
                   : ev.type == SDL_FINGERUP ? Phase::Ended
                                             : Phase::Moved;
        injectTouch(ph, id, p.x, p.y);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // F11 and Alt+Enter switch full screen, as in every desktop game; the game never sees them.
        if (ev.key.keysym.sym == SDLK_F11 ||
            (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT))) {
          if (ev.type == SDL_KEYDOWN && !ev.key.repeat) setFullscreen(!isFullscreen());
          break;
        }
        if (!ev.key.repeat) {
          deliverKey({keyName(ev.key.keysym.sym), ev.type == SDL_KEYDOWN});
        }
        break;
      default:
        handleGamepadEvent(ev);
        break;
    }
  }
}

}  // namespace eng
