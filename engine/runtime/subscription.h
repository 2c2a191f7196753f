// Subscriptions: every listener and delayed call belongs to the screen that added it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace eng {

struct SubscriptionState;

// The handle of one registered listener (enter-frame, late-frame, key, system, global touch,
// collision). The registration belongs to the scene current when it was made, or, for code run
// by one of a scene's own listeners, timers or lifecycle calls, to that scene; with no scene it
// belongs to the run. Destroying the scene drops it, so no callback outlives its screen: a screen
// adds what it needs and keeps nothing.
//   eng::addEnterFrame([this](double t) { spin(t); });          // gone with the scene
//   eng::Subscription keys = eng::addKeyListener(onKey);
//   keys.cancel();                                               // or earlier, by hand
// Handles are cheap copies; dropping one does not cancel. A cancelled or dropped registration's
// handle is inert. Anything registered while its scene is being torn down is dropped at once.
class Subscription {
 public:
  Subscription() = default;
  void cancel();  // the listener is not called again (safe while it runs, and twice)
  bool active() const;
  explicit operator bool() const { return active(); }

 private:
  friend struct SubscriptionAccess;
  std::shared_ptr<SubscriptionState> s_;
};

// Several subscriptions of a part of a screen that may go before its screen (a widget, an
// overlay): cancelled together when the set is destroyed or cleared.
class SubscriptionSet {
 public:
  SubscriptionSet() = default;
  SubscriptionSet(const SubscriptionSet&) = delete;
  SubscriptionSet& operator=(const SubscriptionSet&) = delete;
  ~SubscriptionSet() { cancelAll(); }
  SubscriptionSet& operator+=(Subscription s);
  void cancelAll();

 private:
  std::vector<Subscription> subs_;
};

// Runs fn with everything it registers (listeners, timers) belonging to the whole run instead of
// the current scene: for services that outlive screens. The run's registrations end at shutdown.
void ownedByRun(const std::function<void()>& fn);

}  // namespace eng
