// Named full screens, moved between with a transition effect; the screen left is destroyed.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/display/display_object.h"

namespace eng {

class Scene {
 public:
  virtual ~Scene() = default;
  GroupPtr view;  // created by the manager before create()
  virtual void create(const nlohmann::json& params) { (void)params; }
  virtual void willShow(const nlohmann::json& params) { (void)params; }
  virtual void didShow(const nlohmann::json& params) { (void)params; }
  virtual void willHide() {}
  virtual void didHide() {}
  virtual void destroy() {}
};

enum class SceneEffect { None, Fade, CrossFade, SlideLeft, SlideRight };

struct SceneOptions {
  SceneEffect effect = SceneEffect::None;
  double time = 500;
  nlohmann::json params;
};

void registerScene(const std::string& name, std::function<std::unique_ptr<Scene>()> factory);
void gotoScene(const std::string& name, SceneOptions opts = {});
void removeScene(const std::string& name);
std::string currentSceneName();
// The parameters the current scene was entered with, so it can be built again as it was.
const nlohmann::json& currentSceneParams();
Scene* currentScene();

}  // namespace eng
