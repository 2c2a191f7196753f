// Frame, late-frame, key, global touch and lifecycle listeners, and the frame hooks of engine
// services.
#include "engine/runtime/events.h"

#include "engine/runtime/internal.h"

namespace eng {

Subscription addEnterFrame(std::function<void(double)> fn) {
  return rt().enterFrame.add(std::move(fn));
}
Subscription addLateFrame(std::function<void(double)> fn) {
  return rt().lateFrame.add(std::move(fn));
}

Subscription addKeyListener(std::function<bool(const KeyEvent&)> fn) {
  return rt().keys.add(std::move(fn));
}

Subscription addGlobalTouchListener(TouchListener fn) {
  return rt().globalTouch.add(std::move(fn));
}

Subscription addSystemListener(std::function<void(SystemEvent)> fn) {
  return rt().system.add(std::move(fn));
}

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
