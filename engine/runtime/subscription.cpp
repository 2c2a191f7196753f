// Subscriptions and their owners: the run and each scene.
#include "engine/runtime/subscription.h"

#include "engine/runtime/internal.h"

namespace eng {

// Ties the end of a registration to an owner, which is a scene's or the run's. subscribe stores a
// shared state with the owner and returns a handle to it; cancel and drop both take the end
// function out of that state before calling it, so it runs at most once. currentOwner picks the
// owner, and an OwnerScope overrides that choice while it lives.
struct SubscriptionAccess {
  static Subscription make(std::shared_ptr<SubscriptionState> s) {
    Subscription out;
    out.s_ = std::move(s);
    return out;
  }
};

void Subscription::cancel() {
  if (!s_ || !s_->end) return;
  std::function<void()> end = std::move(s_->end);
  s_->end = nullptr;
  if (auto o = s_->owner.lock()) o->subs.erase(s_->id);
  // Called last, so a nested cancel from inside end, as cancelTimer makes, finds the state empty
  // and returns.
  end();
}

bool Subscription::active() const { return s_ && s_->end; }

SubscriptionSet& SubscriptionSet::operator+=(Subscription s) {
  // Ended handles are pruned on each add, so a long-lived set does not keep growing.
  std::erase_if(subs_, [](const Subscription& k) { return !k.active(); });
  subs_.push_back(std::move(s));
  return *this;
}

void SubscriptionSet::cancelAll() {
  auto subs = std::move(subs_);
  subs_.clear();
  for (auto& s : subs) s.cancel();
}

void SubscriptionOwner::drop() {
  // Set first, so subscribe refuses what an end function tries to register here and the loop can
  // finish.
  closed = true;
  // Ending one may end others (a listener's teardown); take them one at a time.
  while (!subs.empty()) {
    auto it = subs.begin();
    std::shared_ptr<SubscriptionState> s = it->second;
    subs.erase(it);
    std::function<void()> end = std::move(s->end);
    s->end = nullptr;
    if (end) end();
  }
}

Subscription subscribe(const OwnerPtr& owner, std::function<void()> end) {
  if (!owner || owner->closed) {
    if (end) end();
    return {};
  }
  auto s = std::make_shared<SubscriptionState>();
  s->end = std::move(end);
  s->owner = owner;
  s->id = owner->next++;
  owner->subs.emplace(s->id, s);
  return SubscriptionAccess::make(std::move(s));
}

// The innermost scope wins, then the current scene, then the run, whose owner is made on demand.
OwnerPtr currentOwner() {
  Runtime& r = rt();
  if (!r.ownerScopes.empty()) return r.ownerScopes.back();
  if (!r.currentScene.empty()) {
    auto it = r.scenes.find(r.currentScene);
    if (it != r.scenes.end() && it->second.owner) return it->second.owner;
  }
  if (!r.runOwner) r.runOwner = std::make_shared<SubscriptionOwner>();
  return r.runOwner;
}

OwnerScope::OwnerScope(const OwnerPtr& owner) : pushed_(owner && owner->scene) {
  if (pushed_) rt().ownerScopes.push_back(owner);
}

OwnerScope::OwnerScope(OwnerPtr owner, bool always) : pushed_(owner && always) {
  if (pushed_) rt().ownerScopes.push_back(std::move(owner));
}

OwnerScope::~OwnerScope() {
  if (pushed_) rt().ownerScopes.pop_back();
}

void ownedByRun(const std::function<void()>& fn) {
  Runtime& r = rt();
  if (!r.runOwner) r.runOwner = std::make_shared<SubscriptionOwner>();
  OwnerScope scope(r.runOwner, true);
  if (fn) fn();
}

}  // namespace eng
