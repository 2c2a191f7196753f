// A level is open once the one before it was won: the best-star list's length is the number of
// levels won. Test mode opens them all.
#include "game/scene/level.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "game/globals.h"
#include "game/libs/counter.h"
#include "game/libs/helper.h"
#include "game/libs/layout.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/data/settings.h"
#include "game/scene/helper/film_grain.h"
#include "game/scene/helper/menu_parts.h"
#include "game/scene/helper/page_swipe.h"
#include "game/scene/helper/ui.h"
#include "game/scene/loading.h"

namespace {

// Builds the level select and leads out of it. The saved star list is read first, because the
// locks, the star pictures and isOpen follow from it. Touches on touchLayer_ go to swipe_, which
// moves the tombstones in pageGroup_ and reports the page it settles on to the settings and the
// dots. A released tombstone leads to choose, the home button to goGallery; both go through
// leaving_ and stop, so the first way out taken is the one that counts.
constexpr int kLevels = 12;
constexpr int kPerPage = 6;

// Stars of one entry, 0 to 3; anything that is not a number counts as none.
int starsOf(const nlohmann::json& list, int level) {
  // Levels count from 1 and entries from 0, so level 3 reads list[2]. With two entries level 3
  // fails the size test and gives 0 instead of reading past the end.
  if (!list.is_array() || level < 1 || level > static_cast<int>(list.size())) return 0;
  return storedWhole(list[level - 1], 0, 0, 3);
}

void decorate(eng::Group& face, int level, bool open, bool hasEntry, int stars) {
  if (!open) {
    menuPicture("select_lock", face);
    return;
  }
  auto number = eng::newText(std::to_string(level), 0, 4, "fonts/nemo_nightmares.ttf", 48, &face);
  number->name = "level_number";
  for (int slot = 0; slot < 3; ++slot) {
    eng::ObjectPtr f = menuPicture("level_star_frame", face);
    f->x = -16 + 16 * slot;
    f->y = 34;
  }
  // Stars take the frames' positions from the left: with stars at 2 they sit at x -16 and 0, and
  // the frame at 16 stays empty.
  for (int slot = 0; hasEntry && slot < stars; ++slot) {
    eng::ObjectPtr s = menuPicture("level_star", face);
    s->x = -16 + 16 * slot;
    s->y = 34;
  }
}

class LevelScene : public eng::Scene {
 public:
  void create(const nlohmann::json& params) override {
    // choose later writes a roadID key into a copy of this; on an array or a string that would
    // throw, so anything but an object is replaced by an empty one.
    params_ = params.is_object() ? params : nlohmann::json::object();
    view->fields["params"] = params_;  // what the driving scene will get, for QA's dumps
    timers_ = createTimerRecord();
    eng::setBackgroundColor({0.2f, 0.2f, 0.2f, 1});
    loadingOverlay().setVisible(false);
    fadeChannelTo(1, 0.7, 2000);

    // Without saveData, or when load gives no array, stars_ ends up empty, and outside test mode
    // level 1 alone is open.
    std::optional<nlohmann::json> loaded =
        saveData ? saveData->load("level_stars.data", nlohmann::json::array()) : std::nullopt;
    stars_ = loaded && loaded->is_array() ? *loaded : nlohmann::json::array();

    eng::ObjectPtr bkg = menuPicture("scene_bkg", *view);
    sizeTo(*bkg, realW, realH);
    bkg->x = centerX;
    bkg->y = centerY;
    addMoon(*view);

    const std::vector<LayoutSlot> slots =
        layoutSetting({L + 60, R - 60, Ceiling + 60, Bottom - 60, 2, 3}, kLevels);

    touchLayer_ = eng::newGroup(view.get());
    touchLayer_->name = "level_touch";
    auto backdrop = eng::newRect(centerX, centerY, realW, realH, touchLayer_.get());
    backdrop->alpha = 0;
    backdrop->isHitTestable = true;
    pageGroup_ = eng::newGroup(touchLayer_.get());
    pageGroup_->name = "level_pages";
    addFilmGrain(*view, timers_);
    addFrame(*view);
    sway_.pumpkin = addPumpkin(*view, eng::metrics().windowW <= 640);

    for (int k = 1; k <= kLevels && k - 1 < static_cast<int>(slots.size()); ++k) {
      std::vector<PictureRecord> look{PictureRecord("tombstone")};
      GroupButtonOptions o;
      o.defaultList = &look;
      o.overList = &look;
      o.overScale = 0.95;
      o.canMoved = true;
      o.onEvent = [this, k](const ButtonEvent& e) {
        if (e.phase == ButtonPhase::Release) choose(k);
        return false;
      };
      ButtonPtr b = newGroupButton(o);
      b->name = "level_cell" + std::to_string(k);
      b->fields["id"] = k;
      const bool open = isOpen(k);
      b->fields["open"] = open;
      // Outside test mode, two entries mean that levels 1 and 2 have one, level 3 is open without
      // one and shows three empty frames, and level 4 onward is locked.
      const bool hasEntry = k <= static_cast<int>(stars_.size());
      b->fields["stars"] = starsOf(stars_, k);
      decorate(*b->restingFace, k, open, hasEntry, starsOf(stars_, k));
      if (b->pressedFace) decorate(*b->pressedFace, k, open, hasEntry, starsOf(stars_, k));
      b->stopReceiveTouchEvent = !open;
      b->x = slots[k - 1].x;
      b->y = slots[k - 1].y;
      pageGroup_->insert(b);
    }
    hangPumpkinBehind(*sway_.pumpkin, *touchLayer_);
    // Rounds up: 12 levels give 17 / 6 = 2 pages, and a 13th would give 18 / 6 = 3.
    const int pages = (kLevels + kPerPage - 1) / kPerPage;
    const int page = GameInfo.is_object() && GameInfo.contains("coursePage")
                         ? storedWhole(GameInfo["coursePage"], 1, 1, pages)
                         : 1;

    swipe_.strip = pageGroup_;
    swipe_.holder = touchLayer_;
    swipe_.pages = pages;
    swipe_.turnFraction = 0.15;
    swipe_.takeOver = 10;
    swipe_.limit = 0.9 * realW;
    swipe_.slideMs = 200;
    swipe_.resetPressed = [this] {
      if (ButtonPtr c = focusChildOf(*pageGroup_)) {
        if (c->reset) c->reset();
      }
    };
    swipe_.onSettle = [this](int p) {
      currentPage_ = p;
      // Settling on the page already stored writes nothing. A missing key reads as null, which
      // differs from any number, so the first page settled on is stored.
      if (GameInfo.is_object() && GameInfo["coursePage"] != nlohmann::json(p))
        changeSetting("coursePage", p);
      dots_.mark(p);
    };
    currentPage_ = page;
    swipe_.showPage(page);
    touchLayer_->addTouchListener([this](const eng::TouchEvent& e) { return swipe_.handle(e); });

    ButtonOptions home;
    // It opens the gallery, and shows the gallery's sign.
    home.default_ = "level_gallery";
    home.over = "level_gallery";
    home.overScale = 0.9;
    home.onEvent = [this](const ButtonEvent& e) {
      if (e.phase == ButtonPhase::Release) goGallery();
      return true;
    };
    ButtonPtr homeButton = newButton(home);
    homeButton->name = "level_home";
    homeButton->xScale = homeButton->yScale = 0.8;
    // The button is drawn at 0.8, hence the second factor: with a shownWidth of 100 it is 80 wide
    // and is placed 48 to the right of L.
    homeButton->x = L + 0.6 * shownWidth(*homeButton->default_) * 0.8;
    homeButton->y = Ceiling + 0.6 * shownHeight(*homeButton->default_) * 0.8 - 2;
    view->insert(homeButton);

    sway_.ticker = eng::addEnterFrame([this](double) { sway_.step(); });

    dots_ = addPageDots(*view, pages, Bottom - 48);
    dots_.dot->fill = {255.f / 255, 226.f / 255, 84.f / 255, 1};
    dots_.mark(page);
    loadingOverlay().setVisible(false);
  }

  void destroy() override { stop(); }

 private:
  // An empty list opens level 1, and two entries open levels 1 to 3.
  bool isOpen(int k) const { return testMode || static_cast<int>(stars_.size()) >= k - 1; }

  // Ends the timers, the touches and the sway before a scene change. It can run twice, from choose
  // or goGallery and again from destroy, and it needs the touchLayer_ made in create.
  void stop() {
    timers_.clear();
    sway_.ticker.cancel();
    touchLayer_->removeAllTouchListeners();
  }

  void choose(int k) {
    if (leaving_ || !isOpen(k)) return;
    leaving_ = true;
    stop();
    // The course's music follows; the menu music fades rather than being cut, which clicks.
    eng::audio::fadeOut(eng::audio::kMusicChannel, 60);
    loadingOverlay().createLoadingPage();
    nlohmann::json next = params_;
    next["roadID"] = k;
    // The callback holds its own copy of next and uses nothing of this scene, so it still works
    // once the scene is gone. The playing scene is removed before it is entered, so that no
    // earlier run is met there.
    eng::performWithDelay(20, [next](const eng::TimerEvent&) {
      eng::removeScene("scene.playing");
      eng::gotoScene("scene.playing", {eng::SceneEffect::None, 0, next});
    });
  }

  void goGallery() {
    if (leaving_) return;
    leaving_ = true;
    stop();
    eng::gotoScene("scene.gallery", {eng::SceneEffect::SlideRight, 300, nullptr});
  }

  nlohmann::json params_;
  nlohmann::json stars_;
  TimerRecord timers_;
  eng::GroupPtr touchLayer_, pageGroup_;
  PageSwipe swipe_;
  PageDots dots_;
  PumpkinSway sway_;
  int currentPage_ = 1;
  bool leaving_ = false;
};

}  // namespace

std::unique_ptr<eng::Scene> newLevelScene() { return std::make_unique<LevelScene>(); }
