// Only the full-screen choice is written at once: a window dragged to a new size sends many
// resizes, and its size is kept with the next save of the settings (every exit and suspend).
#include "game/scene/helper/window_size.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/config.h"
#include "game/globals.h"
#include "game/scene/data/settings.h"

namespace {

WindowRequest& request() {
  static WindowRequest r;
  return r;
}

// A remembered size outside this is not a window anyone chose; the default window is kept.
constexpr int kMinW = 320, kMinH = 200, kMaxSide = 16384;

int storedInt(const char* key) {
  if (!GameInfo.is_object()) return 0;
  auto it = GameInfo.find(key);
  return it != GameInfo.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace

void setWindowRequest(const WindowRequest& r) { request() = r; }

bool rebuiltOnResize(const std::string& scene) {
  return scene == "scene.home" || scene == "scene.course" || scene == "scene.level" ||
         scene == "scene.gallery";
}

void applyRememberedWindow() {
  if (eng::isHeadless()) return;
  const int w = storedInt("windowWidth"), h = storedInt("windowHeight");
  if (!request().sizeGiven && w >= kMinW && h >= kMinH && w <= kMaxSide && h <= kMaxSide)
    eng::setWindowSize(w, h);
  const bool full = request().fullscreen ||
                    (GameInfo.is_object() && GameInfo.value("windowFullscreen", false) == true);
  if (full) eng::setFullscreen(true);
}

void windowResized() {
  if (!eng::isHeadless()) {
    const bool full = eng::isFullscreen();
    if (!GameInfo.is_object() || GameInfo["windowFullscreen"] != full)
      changeSetting("windowFullscreen", full);
    int w = 0, h = 0;
    if (!full && eng::windowSize(w, h)) {
      GameInfo["windowWidth"] = w;
      GameInfo["windowHeight"] = h;
    }
  }
  setScreenMetrics();
  const std::string scene = eng::currentSceneName();
  if (rebuiltOnResize(scene)) {
    const nlohmann::json params = eng::currentSceneParams();
    eng::gotoScene(scene, {eng::SceneEffect::None, 0, params});
  }
}
