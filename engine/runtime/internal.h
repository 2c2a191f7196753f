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

#include "engine/runtime/events.h"
#include "engine/runtime/frame_hooks.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "engine/runtime/transition.h"
#include "engine/scene/scene.h"

namespace eng {

// Listeners in registration order; removal while the list is being called is safe.
template <class Fn>
class ListenerList {
 public:
  int add(std::function<Fn> fn) {
    int id = next_++;
    items_.emplace(id, std::make_shared<std::function<Fn>>(std::move(fn)));
    return id;
  }
  void remove(int id) { items_.erase(id); }
  void clear() { items_.clear(); }
  bool empty() const { return items_.empty(); }
  // Calls each listener present at the start that is still registered; stops when `stop` says so.
  template <class... A>
  bool call(A&&... args) {
    std::vector<int> ids;
    ids.reserve(items_.size());
    for (auto& kv : items_) ids.push_back(kv.first);
    for (int id : ids) {
      auto it = items_.find(id);
      if (it == items_.end()) continue;
      auto fn = it->second;  // keeps the function alive if it removes itself
      if constexpr (std::is_same_v<typename std::function<Fn>::result_type, bool>) {
        if ((*fn)(args...)) return true;
      } else {
        (*fn)(args...);
      }
    }
    return false;
  }

 private:
  std::map<int, std::shared_ptr<std::function<Fn>>> items_;
  int next_ = 1;
};

struct Timer {
  double delay = 0, due = 0;
  TimerFn fn;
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
  std::vector<std::weak_ptr<DisplayObject>> tapCandidates;  // hit at began, with tap listeners
};

struct SceneEntry {
  std::function<std::unique_ptr<Scene>()> factory;
  std::unique_ptr<Scene> scene;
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
void destroyRenderer(Renderer*);
void destroyScriptDriver(ScriptDriver*);

struct Runtime {
  RunOptions opts;
  bool running = false;  // between init and shutdown
  GroupPtr stage, sceneLayer;
  ScreenMetrics metrics = computeMetrics(960, 640);
  double now = 0;
  uint64_t frame = 0;
  std::string platform = "Linux";
  Color background{0, 0, 0, 1};
  std::mt19937 rng{0};

  ListenerList<void(double)> enterFrame;
  ListenerList<bool(const KeyEvent&)> keys;
  ListenerList<bool(const TouchEvent&)> globalTouch;
  ListenerList<void(SystemEvent)> system;
  std::function<void(double)> hooks[static_cast<int>(FrameHook::Count)];
  std::vector<std::function<void()>> shutdownHooks;

  std::vector<TimerPtr> timers;
  std::vector<TweenPtr> tweens;

  std::unordered_map<int, std::weak_ptr<DisplayObject>> focus;
  std::unordered_map<int, TouchState> touches;
  std::map<SDL_FingerID, int> fingers;  // SDL finger -> touch id (the mouse is 0)

  std::map<std::string, SceneEntry> scenes;
  std::string currentScene;
  SceneTransition sceneTransition;

  std::string folders[3];  // "" = not yet decided
  Fonts fonts;

  SDL_Window* window = nullptr;
  std::unique_ptr<Renderer, void (*)(Renderer*)> renderer{nullptr, destroyRenderer};
  std::unique_ptr<ScriptDriver, void (*)(ScriptDriver*)> script{nullptr, destroyScriptDriver};

  bool exitRequested = false;
  int exitStatus = 0;
  bool suspended = false;
  bool drawing = true;
};

Runtime& rt();

// Module steps of one frame, in the order the frame loop calls them.
void runTimers();
void runTweens();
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
