// Until the real level select exists, this one shows the new car's body so a designer run can be
// seen through to the end.
#include "game/scene/level_standin.h"

#include "engine/files/folders.h"
#include "engine/media/picture.h"
#include "game/globals.h"
#include "game/scene/helper/image.h"

namespace {

// Fills the screen with a backdrop, keeps the params on an empty named group and, if they name a
// saved body, shows its picture from the Documents folder.
class LevelStandIn : public eng::Scene {
 public:
  void create(const nlohmann::json& params) override {
    eng::ObjectPtr sky = Image ? Image->createImage("scene_bkg") : nullptr;
    if (sky) {
      view->insert(sky);
      const eng::Box b = sky->localBounds();
      sky->x = centerX;
      sky->y = centerY;
      // The larger ratio covers the screen without distortion: a 400 x 320 picture on 480 x 320
      // gets max(1.2, 1) = 1.2 and overhangs above and below.
      if (b.width() > 0)
        sky->xScale = sky->yScale = std::max(realW / b.width(), realH / b.height());
    }
    auto record = eng::newGroup(view.get());
    record->name = "levelParams";
    record->fields["params"] = params;
    // Without a msg object the name stays empty and no picture is added.
    const std::string body =
        params.is_object() && params.contains("msg") && params["msg"].is_object()
            ? params["msg"]["head"].value("saveName", "")
            : "";
    if (!body.empty()) {
      auto img = std::make_shared<eng::Image>();
      img->name = "carBody";
      img->path = body + ".png";
      img->folder = eng::folderPath(eng::Folder::Documents);
      img->width = 230;
      img->height = 135;
      img->x = centerX;
      img->y = centerY;
      view->insert(img);
    }
  }
};

}  // namespace

std::unique_ptr<eng::Scene> newLevelStandInScene() { return std::make_unique<LevelStandIn>(); }
