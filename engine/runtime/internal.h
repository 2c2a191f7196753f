// Engine-private state shared by the runtime, input, scene, render and headless modules.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/assert.h"
#include "engine/runtime/events.h"
#include "engine/runtime/frame_hooks.h"
#include "engine/runtime/frame_report.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/subscription.h"
#include "engine/runtime/timers.h"
#include "engine/runtime/transition.h"
#include "engine/scene/scene.h"

namespace eng {

// Who a subscription belongs to: the run, or one scene (dropped when it is destroyed).
struct SubscriptionState {
  std::function<void()> end;  // removes the registration; empty once ended
  std::weak_ptr<struct SubscriptionOwner> owner;
  uint64_t id = 0;
};
struct SubscriptionOwner {
  bool scene = false;   // a screen's (its listeners' calls run in its scope)
  bool closed = false;  // dropped: whatever registers now ends at once
  uint64_t next = 1;
  std::unordered_map<uint64_t, std::shared_ptr<SubscriptionState>> subs;
  void drop();
};
using OwnerPtr = std::shared_ptr<SubscriptionOwner>;

// A subscription of `owner` ending with `end`; ended at once when the owner is closed.
Subscription subscribe(const OwnerPtr& owner, std::function<void()> end);
// The owner of what is registered now: the innermost scope, else the current scene, else the run.
OwnerPtr currentOwner();
// While it lives, registrations go to a scene's owner (a run owner is pushed only when `always`).
class OwnerScope {
 public:
  explicit OwnerScope(const OwnerPtr& owner);
  OwnerScope(OwnerPtr owner, bool always);
  ~OwnerScope();
  OwnerScope(const OwnerScope&) = delete;
  OwnerScope& operator=(const OwnerScope&) = delete;

 private:
  bool pushed_;
};

// Listeners in registration order; removal while the list is being called is safe. Each is
// called in its owner's scope, so what it registers belongs to the same screen.
template <class Fn>
class ListenerList {
 public:
  Subscription add(std::function<Fn> fn) {
    int id = next_++;
    OwnerPtr owner = currentOwner();
    items_.emplace(id, Item{std::make_shared<std::function<Fn>>(std::move(fn)), owner});
    return subscribe(owner, [this, id] { items_.erase(id); });
  }
  void clear() { items_.clear(); }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  // Calls each listener present at the start that is still registered; a bool listener that
  // returns true stops the rest.
  template <class... A>
  bool call(A&&... args) {
    std::vector<int> ids;
    ids.reserve(items_.size());
    for (auto& kv : items_) ids.push_back(kv.first);
    for (int id : ids) {
      auto it = items_.find(id);
      if (it == items_.end()) continue;
      auto fn = it->second.fn;  // keeps the function alive if it removes itself
      OwnerScope scope(it->second.owner);
      if constexpr (std::is_same_v<typename std::function<Fn>::result_type, bool>) {
        if ((*fn)(args...)) return true;
      } else {
        (*fn)(args...);
      }
    }
    return false;
  }

 private:
  struct Item {
    std::shared_ptr<std::function<Fn>> fn;
    OwnerPtr owner;
  };
  std::map<int, Item> items_;
  int next_ = 1;
};

struct Timer {
  double delay = 0, due = 0;
  TimerFn fn;
  OwnerPtr owner;
  Subscription sub;
  int iterations = 1, count = 0;
  bool paused = false, cancelled = false, done = false;
  double remaining = 0;  // ms left when paused
};

struct Tween {
  std::weak_ptr<DisplayObject> obj;
  TweenParams p;
  double start = 0;  // time the tween begins moving (after its delay)
  bool begun = false, finished = false;
  double from[6] = {};
};

struct TouchState {
  double xStart = 0, yStart = 0;
  double x = 0, y = 0;                                      // where the touch was last
  std::vector<std::weak_ptr<DisplayObject>> tapCandidates;  // hit at began, with tap listeners
};

struct SceneEntry {
  std::function<std::unique_ptr<Scene>()> factory;
  std::unique_ptr<Scene> scene;
  OwnerPtr owner;  // of the scene shown now: its listeners and timers
};

struct SceneTransition {
  bool active = false;
  SceneEffect effect = SceneEffect::None;
  double start = 0, time = 0;
  std::string from, to;
  nlohmann::json params;
};

struct Fonts {
  std::map<std::pair<std::string, int>, TTF_Font*> open;
  std::string systemFont;  // resolved once
  TTF_Font* get(const std::string& font, int px);
  void closeAll();
};

struct Renderer;
struct ScriptDriver;
struct PhysicsWorld;  // physics/physics.cpp
struct AudioState;    // audio/audio.cpp
void destroyRenderer(Renderer*);
void destroyScriptDriver(ScriptDriver*);
void destroyPhysicsWorld(PhysicsWorld*);
void destroyAudioState(AudioState*);

struct Runtime {
  RunOptions opts;
  bool running = false;  // between init and shutdown
  GroupPtr stage, sceneLayer;
  ScreenMetrics metrics = computeMetrics(960, 640);
  double now = 0;
  uint64_t frame = 0;
  double simNow = 0;      // time of the last fixed step
  double simBacklog = 0;  // time passed that no step has taken yet
  int frameSteps = 0;
  std::string platform = "Linux";
  Color background{0, 0, 0, 1};
  std::mt19937 rng{0};

  AssertHandler assertHandler;        // empty: a failed assertion aborts
  OwnerPtr runOwner;                  // what no scene owns, dropped when the run ends
  std::vector<OwnerPtr> ownerScopes;  // innermost last
  ListenerList<void(double)> enterFrame;
  ListenerList<void(double)> lateFrame;
  ListenerList<bool(const KeyEvent&)> keys;
  ListenerList<bool(const TouchEvent&)> globalTouch;
  ListenerList<void(SystemEvent)> system;
  std::function<void(double)> hooks[static_cast<int>(FrameHook::Count)];
  std::vector<std::function<void()>> shutdownHooks;

  std::vector<TimerPtr> timers;
  std::vector<TweenPtr> tweens;
  std::vector<std::weak_ptr<DisplayObject>> playingSprites;  // ever played, still alive

  std::unordered_map<int, std::weak_ptr<DisplayObject>> focus;
  std::unordered_map<int, TouchState> touches;
  std::map<SDL_FingerID, int> fingers;  // SDL finger -> touch id (the mouse is 0)
  bool gamepadsOpened = false;
  std::map<std::pair<int, int>, int> gamepadAxes;  // (controller, axis) -> direction held

  std::map<std::string, SceneEntry> scenes;
  std::string currentScene;
  nlohmann::json currentSceneParams;  // what the current scene was entered with
  SceneTransition sceneTransition;

  std::string folders[3];  // "" = not yet decided
  Fonts fonts;

  SDL_Window* window = nullptr;
  std::unique_ptr<Renderer, void (*)(Renderer*)> renderer{nullptr, destroyRenderer};
  std::unique_ptr<ScriptDriver, void (*)(ScriptDriver*)> script{nullptr, destroyScriptDriver};
  // Made on first use and kept for the process: bodies and sounds may outlive a run.
  std::unique_ptr<PhysicsWorld, void (*)(PhysicsWorld*)> physics{nullptr, destroyPhysicsWorld};
  std::unique_ptr<AudioState, void (*)(AudioState*)> audio{nullptr, destroyAudioState};

  bool exitRequested = false;
  int exitStatus = 0;
  bool suspended = false;
  bool drawing = true;
  PrintSink printSink;  // kept across init, dropped by shutdown
  FrameReport report;
  long liveObjects = 0;  // display objects in existence, anywhere
};

Runtime& rt();

// Module steps of one frame, in the order the frame loop calls them.
void runTimers();
void runTweens();
void tickSprites(double nowMs);  // display/sprite.cpp
void runSceneTransition();
bool sceneTransitionActive();
// Platform events from SDL into the input queue; false when SDL asks to quit.
void pollPlatformEvents();
void sendSystemEvent(SystemEvent e);
// Calls the key listeners, then what the platform does with a key nobody consumed.
void deliverKey(const KeyEvent& k);
void sendKey(const std::string& name);  // down, then up

// Drawing (render/renderer.cpp).
bool createRenderer();
void drawFrame();
void afterDrawFrame();
void updateOutputSize();  // after the window changed size

// The headless script (headless/script.cpp).
bool loadScript(const std::string& file, std::string& error);
void runScriptStep();
bool scriptFinished();
void onFrameDrawn();

// The display tree as JSON (headless/dump.cpp).
nlohmann::json dumpTree();

void tracePrint(const std::string& line);

}  // namespace eng
