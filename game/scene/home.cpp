// A plain home screen showing the game's name until the full one is built.
#include "game/scene/home.h"

#include "game/globals.h"

namespace {

class HomeScene : public eng::Scene {
 public:
  void create(const nlohmann::json&) override {
    auto sky = eng::newRect(centerX, centerY, realW, realH, view.get());
    sky->setFillColor(0.09f, 0.11f, 0.27f);
    auto title = eng::newText("Grumbcar", centerX, centerY, "", 48, view.get());
    title->setFillColor(1.0f, 0.78f, 0.25f);
  }
};

}  // namespace

std::unique_ptr<eng::Scene> newHomeScene() { return std::make_unique<HomeScene>(); }
