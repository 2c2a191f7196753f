// Start-up order matters: the store before the files it loads, the sounds before any screen,
// and the logo page before the first frame is drawn.
#include "game/startup.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

#include "engine/audio/sound_registry.h"
#include "engine/files/folders.h"
#include "engine/physics/physics.h"
#include "engine/runtime/events.h"
#include "engine/runtime/frame_hooks.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "engine/runtime/transition.h"
#include "engine/scene/scene.h"
#include "game/config.h"
#include "game/globals.h"
#include "game/lib/graphics/android_ext/display_android_ext.h"
#include "game/scene/course.h"
#include "game/scene/data/car_list.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/data/game.h"
#include "game/scene/data/init_car_msg.h"
#include "game/scene/data/init_shape_msg.h"
#include "game/scene/data/leftover_saves.h"
#include "game/scene/data/settings.h"
#include "game/scene/data/use_info.h"
#include "game/scene/draw.h"
#include "game/scene/gallery.h"
#include "game/scene/helper/back_key.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/sound_list.h"
#include "game/scene/helper/window_size.h"
#include "game/scene/home.h"
#include "game/scene/level.h"
#include "game/scene/loading.h"
#include "game/scene/playing.h"
#include "game/scene/storage_note.h"

namespace {

bool sameKind(const nlohmann::json& a, const nlohmann::json& b) {
  return a.type() == b.type() || (a.is_number() && b.is_number());
}

// The store keeps aside a file of the wrong kind; members of the settings record that are missing
// or of the wrong kind are mended one by one from the default.
nlohmann::json checked(std::optional<nlohmann::json> loaded, const nlohmann::json& def) {
  if (!loaded || !sameKind(*loaded, def)) return def;
  if (def.is_object()) {
    for (auto it = def.begin(); it != def.end(); ++it) {
      if (!loaded->contains(it.key()) || !sameKind((*loaded)[it.key()], it.value())) {
        (*loaded)[it.key()] = it.value();
      }
    }
  }
  return *loaded;
}

}  // namespace

void registerScenes() {
  eng::registerScene("scene.home", newHomeScene);
  eng::registerScene("scene.playing", newPlayingScene);
  eng::registerScene("scene.draw", newDrawScene);
  eng::registerScene("scene.course", newCourseScene);
  eng::registerScene("scene.level", newLevelScene);
  eng::registerScene("scene.gallery", newGalleryScene);
}

void startGame() {
  GameContext& context = openGameContext();
  eng::setStatusBarHidden(true);
  eng::setBackgroundColor({1, 1, 1, 1});
  eng::setIdleTimer(false);
  eng::setWindowIcon(eng::pathFor("assets/images/icon.png"));

  setScreenMetrics();

  ratio = 0.234375;
  gameRemoved = false;
  testMode = false;
  platformName = eng::platformName();

  eng::physics::start();

  context.saveData = std::make_unique<SaveData>();
  pointGlobalsIntoContext();
  removeLeftoverSaves(std::time(nullptr));

  context.sound = std::make_unique<eng::SoundRegistry>();
  context.soundLoader = std::make_unique<SoundCatalogue>();
  pointGlobalsIntoContext();
  mySoundLoader->loadSounds();
  // Shutdown hooks run last made first: the context's sounds go before the audio they play on.
  eng::onShutdown(closeGameContext);

  context.game = std::make_unique<GameState>();
  pointGlobalsIntoContext();
  Game->start();

  loadSnapshotPersistence(platformName);

  eng::addSystemListener([](eng::SystemEvent e) {
    switch (e) {
      case eng::SystemEvent::Suspend:
      case eng::SystemEvent::Exit:
        saveData->save("use.data", GameInfo);
        break;
      case eng::SystemEvent::Resume:
        if (platformName == "Android" && Game->suspendCallback) {
          // Called from a copy: the callback may leave the screen, whose teardown removes it.
          const std::function<void()> callback = Game->suspendCallback;
          callback();
        }
        break;
      case eng::SystemEvent::Resize:
        windowResized();
        break;
      case eng::SystemEvent::Start:
        break;
    }
  });
  installBackKey();

  ShapeMsg = shapeMsgTemplate();
  TrainMsgList = {{"trainMsg", trainMsg()}};
  SaveTrainMsg = trainMsg();

  const nlohmann::json empty = nlohmann::json::array();
  TrainList = checked(loadCarList(), empty);
  removeUnlistedCarFiles(std::time(nullptr));
  level_stars = checked(saveData->load("level_stars.data", empty), empty);
  Info = defaultUseInfo();
  GameInfo = checked(saveData->load("use.data", Info), Info);
  applySoundVolume();
  applyRememberedWindow();

  watchStorage(eng::documentsNotKept);

  context.image = std::make_unique<ImageCatalogue>();
  pointGlobalsIntoContext();

  registerScenes();
  loadingOverlay() = LoadingOverlay{};  // pages of an earlier run went with its stage
  eng::GroupPtr logo = loadingOverlay().createFirstLoadingPage();

  eng::performWithDelay(50, [logo](const eng::TimerEvent&) {
    Image->initImageSheetMsg();
    eng::TweenParams fade;
    fade.delay = 2000;
    fade.time = 500;
    fade.alpha = 0;
    fade.onComplete = [](eng::DisplayObject& page) {
      page.removeSelf();
      eng::gotoScene("scene.home", {eng::SceneEffect::CrossFade, 200, nullptr});
    };
    eng::transition::to(logo, fade);
  });
}
