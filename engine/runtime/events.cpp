// Frame, key, global touch and lifecycle listeners, and the frame hooks of engine services.
#include "engine/runtime/events.h"

#include "engine/runtime/internal.h"

namespace eng {

int addEnterFrame(std::function<void(double)> fn) { return rt().enterFrame.add(std::move(fn)); }
void removeEnterFrame(int id) { rt().enterFrame.remove(id); }

int addKeyListener(std::function<bool(const KeyEvent&)> fn) { return rt().keys.add(std::move(fn)); }
void removeKeyListener(int id) { rt().keys.remove(id); }

int addGlobalTouchListener(TouchListener fn) { return rt().globalTouch.add(std::move(fn)); }
void removeGlobalTouchListener(int id) { rt().globalTouch.remove(id); }

int addSystemListener(std::function<void(SystemEvent)> fn) {
  return rt().system.add(std::move(fn));
}
void removeSystemListener(int id) { rt().system.remove(id); }

void setFrameHook(FrameHook which, std::function<void(double)> fn) {
  if (which == FrameHook::Count) return;
  rt().hooks[static_cast<int>(which)] = std::move(fn);
}

void onShutdown(std::function<void()> fn) {
  if (fn) rt().shutdownHooks.push_back(std::move(fn));
}

void sendSystemEvent(SystemEvent e) { rt().system.call(e); }

void deliverKey(const KeyEvent& k) {
  bool consumed = rt().keys.call(k);
  // Android leaves the app when a released back key reaches it, unless the game consumed it.
  if (!consumed && !k.down && k.keyName == "back" && rt().platform == "Android") {
    sendSystemEvent(SystemEvent::Exit);
    requestExit(0);
  }
}

void sendKey(const std::string& name) {
  deliverKey({name, true});
  deliverKey({name, false});
}

}  // namespace eng
