// At most one mode is on: the corner buttons swap for a close button while delete or camera mode
// is on.
#include "game/scene/gallery.h"

#include <algorithm>
#include <filesystem>

#include "engine/files/folders.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "engine/runtime/transition.h"
#include "game/globals.h"
#include "game/libs/counter.h"
#include "game/libs/helper.h"
#include "game/scene/data/car_files.h"
#include "game/scene/data/car_list.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/helper/film_grain.h"
#include "game/scene/helper/menu_parts.h"
#include "game/scene/helper/photo_export.h"
#include "game/scene/helper/sound_list.h"
#include "game/scene/helper/temp_gallery.h"
#include "game/scene/helper/ui.h"
#include "game/scene/loading.h"

namespace {

// Builds the gallery screen around the list of saved cars and carries out what that list and the
// corner buttons ask for: go home, drive a car, or photograph one. Both ways out set leaving_,
// which is never cleared, so a second request cannot start another scene change. A photograph runs
// as a chain, capture, a grow tween, a short timer, shoot, finish and a shrink tween, with
// capturing_ held throughout so that two cannot overlap.
constexpr int kLevelCount = 12;
constexpr int kLevelsPerPage = 6;

class GalleryScene : public eng::Scene {
 public:
  void create(const nlohmann::json&) override {
    timers_ = createTimerRecord();
    eng::ObjectPtr bkg = menuPicture("scene_bkg", *view);
    sizeTo(*bkg, realW, realH);
    bkg->x = centerX;
    bkg->y = centerY;
    addMoon(*view);

    gallery_ = createGallery(*view);
    gallery_->backHome = [this] { goHome(); };
    gallery_->drive = [this](int trainID) { drive(trainID); };
    gallery_->capture = [this](int k) { capture(k); };

    addFilmGrain(*view, timers_);
    sway_.pumpkin = addPumpkin(*view, displayIs640Or320Wide());
    hangPumpkinBehind(*sway_.pumpkin, *gallery_->view);
    addFrame(*view);

    home_ = button("scene_home", 1, [this] {
      timers_.clear();
      goHome();
    });
    const double homeW = shownWidth(*home_->default_) * 1.2;
    const double homeH = shownHeight(*home_->default_) * 1.2;
    const double y = Ceiling + 0.7 * homeH - 5;
    // The back key finds this button by its name, which must match the list in back_key.cpp. The
    // two close buttons are not in that list, so the key goes home even while a mode is on.
    home_->name = "gallery_home";
    home_->x = L + 0.7 * homeW;
    home_->y = y;

    // The handler reads buttons created further down, which works because it runs on a release,
    // after create has filled those members.
    trash_ = button("gallery_trash", std::nullopt, [this] {
      trash_->isVisible = camera_->isVisible = false;
      closeDelete_->isVisible = true;
      gallery_->showDelete();
    });
    trash_->name = "gallery_trash";
    trash_->x = R - 0.7 * homeW;
    trash_->y = y;
    closeDelete_ = button("gallery_delete", 1, [this] {
      closeDelete_->isVisible = false;
      trash_->isVisible = camera_->isVisible = true;
      gallery_->hideDelete();
    });
    closeDelete_->name = "gallery_close_delete";
    closeDelete_->x = trash_->x;
    closeDelete_->y = y;
    closeDelete_->isVisible = false;

    camera_ = button("gallery_camera", 1, [this] {
      trash_->isVisible = camera_->isVisible = false;
      closeCamera_->isVisible = true;
      gallery_->showCamera();
    });
    camera_->name = "gallery_camera";
    camera_->x = R - 1.9 * shownWidth(*camera_->default_) * 1.2;
    camera_->y = y;
    closeCamera_ = button("gallery_delete", 1, [this] {
      closeCamera_->isVisible = false;
      trash_->isVisible = camera_->isVisible = true;
      gallery_->hideCamera();
    });
    closeCamera_->name = "gallery_close_camera";
    closeCamera_->x = camera_->x;
    closeCamera_->y = y;
    closeCamera_->isVisible = false;

    sway_.ticker = eng::addEnterFrame([this](double) { sway_.step(); });
    loadingOverlay().setVisible(false);
  }

  // stop may already have run from goHome or drive. However the scene ends, its timers and frame
  // handler hold this and must not outlive it.
  void destroy() override { stop(); }

 private:
  // Both states share one picture, so overScale gives the pressed look. act runs only on release,
  // while every phase is reported as handled. The caller sets the name.
  ButtonPtr button(const std::string& key, std::optional<int> sound, std::function<void()> act) {
    ButtonOptions o;
    o.default_ = key;
    o.over = key;
    o.overScale = 0.8;
    o.touchSizeScale = 1.2;
    o.tiedAudioId = sound;
    o.onEvent = [act = std::move(act)](const ButtonEvent& e) {
      if (e.phase == ButtonPhase::Release) act();
      return true;
    };
    ButtonPtr b = newButton(o);
    b->xScale = b->yScale = 1.2;
    view->insert(b);
    return b;
  }

  void stop() {
    timers_.clear();
    sway_.ticker.cancel();
  }

  void goHome() {
    if (leaving_) return;
    leaving_ = true;
    stop();
    eng::transition::cancelAll();
    eng::gotoScene("scene.home", {eng::SceneEffect::Fade, 500, nullptr});
  }

  void drive(int trainID) {
    if (leaving_) return;
    leaving_ = true;
    stop();
    loadingOverlay().createLoadingPage();
    openFirstUnwonPage();
    eng::gotoScene("scene.level",
                   {eng::SceneEffect::Fade, 300, {{"isCreateTrain", false}, {"trainID", trainID}}});
  }

  // Level select opens on the page of the first level not yet won (six levels a page), where
  // the child can drive on at once.
  static void openFirstUnwonPage() {
    if (!GameInfo.is_object() || !saveData) return;
    const std::optional<nlohmann::json> stars =
        saveData->load("level_stars.data", nlohmann::json::array());
    // Counts the entries, taking missing or unusable data as none won. 5 wins give level 6 on page
    // 1 and 6 wins give level 7 on page 2; with all 12 won the clamp keeps level 12, where 13
    // would ask for a page 3.
    const int won = stars && stars->is_array() ? static_cast<int>(stars->size()) : 0;
    const int level = std::clamp(won + 1, 1, kLevelCount);
    GameInfo["coursePage"] = (level - 1) / kLevelsPerPage + 1;
  }

  // Shows the car large in its frame and saves that picture into the photo library.
  void capture(int k) {
    if (capturing_) return;
    std::optional<nlohmann::json> stored = loadCarList();
    if (!stored || !stored->is_array()) return;
    const int n = static_cast<int>(stored->size());
    // k counts back from the end of the stored list: with 5 cars, k = 1 is entry 5 and k = 5 is
    // entry 1. The list is read afresh, so a k that does not fit it is refused below.
    const int index = n - k + 1;
    if (index < 1 || index > n) return;
    const CarFiles files = carFilesOf((*stored)[index - 1]);
    // Set only after the checks above, because it is cleared through finish; a plain return past
    // this point would block every later photo.
    capturing_ = true;

    photo_ = eng::newGroup(view.get());
    photo_->name = "gallery_photo";
    white_ = eng::newRect(centerX, centerY, realW, realH, photo_.get());
    white_->setFillColor(1, 1, 1, 1);
    white_->addTouchListener([](const eng::TouchEvent&) { return true; });
    white_->addTapListener([](const eng::TouchEvent&) { return true; });
    // The photo shows the car in its frame on the night ground, as the gallery does.
    eng::ObjectPtr ground = menuPicture("scene_bkg", *photo_);
    ground->name = "gallery_photo_ground";
    sizeTo(*ground, realW, realH);
    ground->x = centerX;
    ground->y = centerY;
    addMoon(*photo_);

    const std::string file = files.train ? *files.train + ".png" : "";
    // picture_ is still null here, so finish shows the message for its second and clears up
    // without a shrink tween.
    if (file.empty() || !documentPicture(file, "Gallery")) {
      finish("This car has no picture to save");
      return;
    }
    std::vector<PictureRecord> look{PictureRecord(file, PictureKind::File, "documents")};
    GroupButtonOptions o;
    o.defaultList = &look;
    picture_ = newGroupButton(o);
    picture_->stopReceiveTouchEvent = true;
    picture_->name = "gallery_photo_car";
    // Measured before the frame goes in, so the box is the car alone: a car 200 x 100 gets a frame
    // 250 x 135. The frame is then moved to the back, behind the car.
    const eng::Box car = picture_->localBounds();
    eng::ObjectPtr frame = menuPicture("item_frame", *picture_);
    frame->name = "gallery_photo_frame";
    sizeTo(*frame, car.width() * 1.25, car.height() * 1.35);
    frame->x = (car.xMin + car.xMax) / 2;
    frame->y = (car.yMin + car.yMax) / 2;
    picture_->insert(0, frame);
    picture_->x = centerX;
    picture_->y = centerY;
    picture_->xScale = picture_->yScale = 0.01;
    photo_->insert(picture_);
    const eng::ScreenMetrics& m = eng::metrics();
    // The smaller ratio of screen to window size: a 480 x 320 screen in a 960 x 640 window gives
    // 0.5, so the car grows to 0.45.
    const double s = std::min(m.screenW / m.windowW, m.screenH / m.windowH);
    eng::TweenParams grow;
    grow.time = 300;
    grow.xScale = grow.yScale = 0.9 * s;
    grow.onComplete = [this](eng::DisplayObject&) {
      timers_.performWithDelay(100, [this](const eng::TimerEvent&) { shoot(); });
    };
    eng::transition::to(picture_, grow);
  }

  void shoot() {
    if (mySoundLoader) mySoundLoader->play(32);
    // The export takes the whole photo group, so the white sheet is hidden for it, then shown
    // again to go on holding touches back from the gallery beneath.
    white_->isVisible = false;
    const PhotoResult saved = exportPhoto(*photo_);
    white_->isVisible = true;
    if (saved.saved) eng::print("Photo saved: " + saved.file);
    finish(saved.saved ? "" : saved.message);
  }

  // Shows the message, if any, for a second, then the picture shrinks away.
  void finish(const std::string& message) {
    // The text joins the group only after the export, so it is not in the saved picture. A success
    // passes no message but still waits out the second.
    if (!message.empty()) {
      auto text =
          eng::newText(message, centerX, Bottom - 40, "fonts/rounded_bold.ttf", 16, photo_.get());
      text->name = "gallery_photo_message";
      text->setFillColor(0.2f, 0.2f, 0.2f);
    }
    timers_.performWithDelay(1000, [this](const eng::TimerEvent&) {
      // Copied into the tween's callback, since this timer callback has returned by the time the
      // shrinking ends. capturing_ is cleared last, once nothing of the old photo is left.
      auto done = [this] {
        if (photo_) photo_->removeSelf();
        photo_ = nullptr;
        picture_ = nullptr;
        white_ = nullptr;
        capturing_ = false;
      };
      if (!picture_) {
        done();
        return;
      }
      eng::TweenParams shrink;
      shrink.time = 300;
      shrink.xScale = shrink.yScale = 0.01;
      shrink.onComplete = [done](eng::DisplayObject&) { done(); };
      eng::transition::to(picture_, shrink);
    });
  }

  TimerRecord timers_;
  GalleryViewPtr gallery_;
  ButtonPtr home_, trash_, closeDelete_, camera_, closeCamera_;
  PumpkinSway sway_;
  bool leaving_ = false;
  bool capturing_ = false;
  eng::GroupPtr photo_;
  std::shared_ptr<eng::Rect> white_;
  ButtonPtr picture_;
};

}  // namespace

std::unique_ptr<eng::Scene> newGalleryScene() { return std::make_unique<GalleryScene>(); }
