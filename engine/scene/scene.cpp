// The scene manager: named screens in the scene layer, effects between them, destroy on leave.
#include "engine/scene/scene.h"

#include "engine/runtime/internal.h"

namespace eng {

// Keeps an entry per scene name with its factory and, while the screen lives, its instance and the
// owner of its registrations. gotoScene warns the old screen, builds the new one and records a
// transition; runSceneTransition moves both views by the frame clock, and finishTransition hides
// and destroys the old screen before the new one gets didShow. Scene callbacks run under their
// scene's owner, so what they register goes with it. Registering a name again replaces only the
// factory, not a live instance.
void registerScene(const std::string& name, std::function<std::unique_ptr<Scene>()> factory) {
  rt().scenes[name].factory = std::move(factory);
}

// Everything the scene registered goes with it, also what its own teardown registered.
static void destroyScene(SceneEntry& e) {
  if (!e.scene) return;
  // Emptying the entry first makes a nested destroyScene on it a no-op; the instance itself is
  // freed on return, after its registrations are dropped.
  std::unique_ptr<Scene> s = std::move(e.scene);
  OwnerPtr owner = std::move(e.owner);
  {
    OwnerScope scope(owner);
    s->destroy();
    if (s->view) s->view->removeSelf();
  }
  if (owner) owner->drop();
}

static Scene* sceneNamed(const std::string& name) {
  auto it = rt().scenes.find(name);
  return it == rt().scenes.end() ? nullptr : it->second.scene.get();
}

static OwnerPtr ownerOf(const std::string& name) {
  auto it = rt().scenes.find(name);
  return it == rt().scenes.end() || !it->second.scene ? nullptr : it->second.owner;
}

static void finishTransition() {
  Runtime& r = rt();
  SceneTransition tr = r.sceneTransition;
  // Cleared before any callback, so a gotoScene from didHide or didShow does not finish this
  // transition a second time.
  r.sceneTransition = {};
  if (Scene* to = sceneNamed(tr.to); to && to->view) {
    to->view->alpha = 1;
    to->view->x = 0;
  }
  if (!tr.from.empty()) {
    if (Scene* from = sceneNamed(tr.from)) {
      OwnerScope scope(ownerOf(tr.from));
      from->didHide();
    }
    if (auto it = r.scenes.find(tr.from); it != r.scenes.end()) destroyScene(it->second);
  }
  // Looked up again by name, since didHide or destroy may have removed or replaced the scene.
  if (Scene* to = sceneNamed(tr.to)) {
    OwnerScope scope(ownerOf(tr.to));
    to->didShow(tr.params);
  }
}

void gotoScene(const std::string& name, SceneOptions opts) {
  Runtime& r = rt();
  if (r.sceneTransition.active) finishTransition();
  auto it = r.scenes.find(name);
  if (it == r.scenes.end() || !it->second.factory) {
    ENG_ASSERT(false, "gotoScene: a scene that was never registered");
    print("gotoScene: no scene named " + name);
    return;
  }
  tracePrint("scene: " + name);
  std::string from = r.currentScene;
  Scene* old = sceneNamed(from);
  if (old) {
    OwnerScope scope(ownerOf(from));
    old->willHide();
  }
  if (from == name && old) {
    // Going to the screen already shown builds it afresh, like any other visit.
    {
      OwnerScope scope(ownerOf(from));
      old->didHide();
    }
    destroyScene(it->second);
    old = nullptr;
    // With no outgoing name the transition runs on the new view alone.
    from.clear();
  }
  if (it->second.scene) destroyScene(it->second);  // left half-built by a create() that moved on
  stage();
  auto owner = std::make_shared<SubscriptionOwner>();
  owner->scene = true;
  std::unique_ptr<Scene> scene;
  {
    OwnerScope scope(owner);
    scene = it->second.factory();
  }
  if (!scene) {
    owner->drop();
    print("gotoScene: scene " + name + " could not be made");
    return;
  }
  scene->view = newGroup(r.sceneLayer.get());
  scene->view->name = name;
  Scene* s = scene.get();
  // Stored and made current before create(), so code called from there already finds this scene.
  it->second.scene = std::move(scene);
  it->second.owner = owner;
  r.currentScene = name;
  r.currentSceneParams = opts.params;
  {
    OwnerScope scope(owner);
    s->create(opts.params);
  }
  // Only the address is compared, as s may be freed by now. Example: going from X to A, A's
  // create() goes to B with no effect; that call destroys A, and X is left for this branch.
  if (it->second.scene.get() != s) {
    // create() moved on to another scene, which replaced this one; the screen left before it
    // must go all the same.
    auto f = r.scenes.find(from);
    bool leaving = r.sceneTransition.active && r.sceneTransition.from == from;
    // X stays if create() went back to it, or if a running transition will destroy it.
    if (old && f != r.scenes.end() && f->second.scene && r.currentScene != from && !leaving) {
      {
        OwnerScope scope(f->second.owner);
        f->second.scene->didHide();
      }
      destroyScene(f->second);
    }
    return;
  }
  {
    OwnerScope scope(owner);
    s->willShow(opts.params);
  }

  SceneTransition& tr = r.sceneTransition;
  tr = {true, opts.effect, r.now, std::max(opts.time, 0.0), old ? from : "", name, opts.params};
  // Sets the starting pose, so the new view does not show in its final place before the first
  // runSceneTransition.
  switch (opts.effect) {
    case SceneEffect::Fade:
    case SceneEffect::CrossFade:
      s->view->alpha = 0;
      break;
    case SceneEffect::SlideLeft:
      s->view->x = r.metrics.realW;
      break;
    case SceneEffect::SlideRight:
      s->view->x = -r.metrics.realW;
      break;
    case SceneEffect::None:
      break;
  }
  if (opts.effect == SceneEffect::None || tr.time <= 0) finishTransition();
}

bool sceneTransitionActive() { return rt().sceneTransition.active; }

void runSceneTransition() {
  Runtime& r = rt();
  SceneTransition& tr = r.sceneTransition;
  if (!tr.active) return;
  double gone = r.now - tr.start;
  // The slack absorbs rounding in summed frame times, so 500 ms ends on frame 30 at 60 a second; a
  // zero time gives 1 without dividing.
  double k = gone + 1e-6 >= tr.time ? 1 : std::clamp(gone / tr.time, 0.0, 1.0);
  Scene* to = sceneNamed(tr.to);
  Scene* from = tr.from.empty() ? nullptr : sceneNamed(tr.from);
  GroupPtr nv = to ? to->view : nullptr, ov = from ? from->view : nullptr;
  double w = r.metrics.realW;
  switch (tr.effect) {
    case SceneEffect::Fade:
      // The old view fades out in the first half, the new one in during the second: k = 0.25 gives
      // 0.5 and 0, k = 0.75 gives 0 and 0.5. Without an old view the fade-in takes the whole time.
      if (ov) ov->alpha = std::max(1 - 2 * k, 0.0);
      if (nv) nv->alpha = ov ? std::max(2 * k - 1, 0.0) : k;
      break;
    case SceneEffect::CrossFade:
      if (ov) ov->alpha = 1 - k;
      if (nv) nv->alpha = k;
      break;
    case SceneEffect::SlideLeft:
      // The views stay edge to edge: with w = 480 and k = 0.25 they stand at -120 and 360.
      if (ov) ov->x = -w * k;
      if (nv) nv->x = w * (1 - k);
      break;
    case SceneEffect::SlideRight:
      if (ov) ov->x = w * k;
      if (nv) nv->x = -w * (1 - k);
      break;
    case SceneEffect::None:
      break;
  }
  if (k >= 1) finishTransition();
}

void removeScene(const std::string& name) {
  Runtime& r = rt();
  auto it = r.scenes.find(name);
  if (it == r.scenes.end()) return;
  if (r.sceneTransition.active &&
      (r.sceneTransition.from == name || r.sceneTransition.to == name)) {
    // If the scene was the one leaving, this already destroys it and the call below finds nothing.
    finishTransition();
  }
  if (r.currentScene == name) r.currentScene.clear();
  destroyScene(it->second);
}

std::string currentSceneName() { return rt().currentScene; }

const nlohmann::json& currentSceneParams() { return rt().currentSceneParams; }

// During a transition this is already the incoming scene; null when the current name has no live
// instance.
Scene* currentScene() { return sceneNamed(rt().currentScene); }

}  // namespace eng
