// A plain home screen under the night sky with the game's name, until the full one is built.
#include "game/scene/home.h"

#include <algorithm>

#include "game/globals.h"
#include "game/scene/helper/image.h"

namespace {

class HomeScene : public eng::Scene {
 public:
  void create(const nlohmann::json&) override {
    eng::ObjectPtr sky = Image ? Image->createImage("scene_bkg") : nullptr;
    if (sky) {
      view->insert(sky);
      const eng::Box b = sky->localBounds();
      sky->x = centerX;
      sky->y = centerY;
      if (b.width() > 0)
        sky->xScale = sky->yScale = std::max(realW / b.width(), realH / b.height());
    }
    eng::ObjectPtr title = Image ? Image->createImage("cover_title") : nullptr;
    if (title) {
      view->insert(title);
      title->x = centerX;
      title->y = centerY - 40;
    } else {
      auto text = eng::newText("Grumbcar", centerX, centerY, "", 48, view.get());
      text->setFillColor(1.0f, 0.78f, 0.25f);
    }
  }
};

}  // namespace

std::unique_ptr<eng::Scene> newHomeScene() { return std::make_unique<HomeScene>(); }
