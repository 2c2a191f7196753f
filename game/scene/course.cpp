// The page shown when a template is picked is remembered for the next visit; leaving by the
// home button keeps the page remembered before.
#include "game/scene/course.h"

#include <algorithm>

#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/libs/counter.h"
#include "game/libs/layout.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/film_grain.h"
#include "game/scene/helper/menu_parts.h"
#include "game/scene/helper/page_swipe.h"
#include "game/scene/helper/sound_ids.h"
#include "game/scene/helper/sound_list.h"
#include "game/scene/helper/table_list.h"
#include "game/scene/helper/ui.h"
#include "game/scene/loading.h"

namespace {

// Lays out a strip of numbered cells, one plain and the others with train pictures, that is swiped
// page by page. Building goes from the background forward; the strip is then handed to the page
// swipe, whose settle callback keeps the current page and the dots in step. Releasing a cell sends
// its number to the drawing scene. Both ways out stop the timers and the sway before the scene
// changes.
constexpr int kCells = 12;
// Goes with the two columns and two rows passed to layoutSetting; changing one without the other
// would put cells on the wrong page count.
constexpr int kPerPage = 4;

class CourseScene : public eng::Scene {
 public:
  void create(const nlohmann::json&) override {
    timers_ = createTimerRecord();
    eng::ObjectPtr bkg = menuPicture("scene_bkg", *view);
    bkg->xScale = bkg->yScale = 1.2;
    bkg->x = centerX;
    bkg->y = centerY;
    addMoon(*view);

    const std::vector<LayoutSlot> slots =
        // On wide screens the two columns stay as close as on a 3:2 one.
        layoutSetting({std::max(L + 60, centerX - 180), std::min(R - 60, centerX + 180),
                       Ceiling + 60, Bottom - 60, 2, 2},
                      kCells);

    clip_ = eng::newContainer(realW, realH, view.get());
    clip_->name = "course_clip";
    clip_->x = centerX;
    clip_->y = centerY;
    addFilmGrain(*view, timers_);
    addFrame(*view);
    sway_.pumpkin = addPumpkin(*view, displayIs640Or320Wide());

    // The clip sits at the screen's centre, so this group moves back by the same amount and the
    // cells can use screen coordinates: one at centerX lands in the middle of the clip.
    auto shift = eng::newGroup(clip_.get());
    shift->x = -centerX;
    shift->y = -centerY;
    strip_ = eng::newGroup(shift.get());
    strip_->name = "course_strip";
    // Rounds up, so a part-filled page still counts: 12 cells give 3 pages, 13 would give 4.
    pages_ = (kCells + kPerPage - 1) / kPerPage;

    const std::vector<TrainItem>& rows = trainList();
    for (int i = 1; i <= kCells && i - 1 < static_cast<int>(slots.size()); ++i) {
      std::vector<PictureRecord> look;
      look.emplace_back("item_frame");
      std::string key = "free_frame";
      if (i == 1) {
        look.emplace_back("free_frame");
      } else if (i - 2 < static_cast<int>(rows.size())) {
        key = rows[i - 2].name;
        PictureRecord car(key);
        car.offsetY = -12;
        car.xScale = 1.5;
        look.push_back(car);
        for (double dx : {-36.0, 43.0}) {
          PictureRecord wheel("wheel1");
          wheel.offsetX = dx;
          wheel.offsetY = 28;
          wheel.xScale = 0.6;
          look.push_back(wheel);
        }
      }
      GroupButtonOptions o;
      o.defaultList = &look;
      o.overList = &look;
      o.overScale = 0.95;
      o.canMoved = true;
      // The cell number is captured by value, since the loop variable has changed and gone by the
      // time a touch arrives.
      o.onEvent = [this, i](const ButtonEvent& e) {
        if (e.phase == ButtonPhase::Release) pick(i);
        return false;
      };
      ButtonPtr cell = newGroupButton(o);
      cell->name = "course_cell" + std::to_string(i);
      cell->fields["id"] = i;
      cell->xScale = cell->yScale = 0.8;
      cell->x = slots[i - 1].x;
      cell->y = slots[i - 1].y;
      strip_->insert(cell);
      if (testMode) {
        auto label = eng::newText(key, 0, 0, "", 10, cell.get());
        label->setFillColor(1, 0, 0.5f);
      }
    }

    hangPumpkinBehind(*sway_.pumpkin, *clip_);

    const eng::Box sb = strip_->localBounds();
    // An unseen rectangle that takes touches in the gaps between cells, so a swipe can start there
    // too. It is measured once the cells are in the strip, then moved to the bottom of the group
    // so that it does not cover them.
    auto between = eng::newRect(centerX, centerY + 30, realW, sb.height() + 60, shift.get());
    between->name = "course_between";
    between->alpha = 0;
    between->isHitTestable = true;
    shift->remove(between.get());
    shift->insert(0, between);

    swipe_.strip = strip_;
    swipe_.holder = clip_;
    swipe_.pages = pages_;
    swipe_.turnFraction = 0.25;
    swipe_.slideMs = 300;
    swipe_.resetPressed = [this] {
      if (ButtonPtr c = focusChildOf(*strip_)) {
        if (c->reset) c->reset();
      }
    };
    swipe_.onSettle = [this](int page) {
      currentPage_ = page;
      dots_.mark(page);
    };
    // The remembered page is clamped in case it lies outside the present pages; without a Game the
    // first page is shown.
    currentPage_ = std::clamp(Game ? Game->coursePage : 1, 1, pages_);
    swipe_.showPage(currentPage_);
    clip_->addTouchListener([this](const eng::TouchEvent& e) { return swipe_.handle(e); });

    ButtonOptions home;
    home.default_ = "scene_home";
    home.over = "scene_home";
    home.tiedAudioId = sound_id::kTap;
    home.overScale = 0.8;
    home.touchSizeScale = 1.2;
    home.onEvent = [this](const ButtonEvent& e) {
      if (e.phase == ButtonPhase::Release) goHome();
      return true;
    };
    ButtonPtr homeButton = newButton(home);
    homeButton->name = "course_home";
    homeButton->xScale = homeButton->yScale = 1.2;
    // The button's own scale of 1.2 is counted in the margin: a shown width of 100 puts it 84
    // units right of L.
    homeButton->x = L + 0.7 * shownWidth(*homeButton->default_) * 1.2;
    homeButton->y = Ceiling + 0.7 * shownHeight(*homeButton->default_) * 1.2;
    view->insert(homeButton);

    sway_.counter = 0;
    sway_.ticker = eng::addEnterFrame([this](double) { sway_.step(); });

    dots_ = addPageDots(*view, pages_, Bottom - 28);
    // The dots are created after the first page was shown, so that page has to be marked here.
    dots_.mark(currentPage_);

    if (mySoundLoader) {
      SoundEntry& music = mySoundLoader->soundList[sound_id::kMenuMusic];
      // An unset volume reads as -1 and so always gets the fade; music already at 0.7 is left as
      // it is.
      if (music.volume.value_or(-1) != 0.7) {
        music.volume = 0.7;
        fadeChannelTo(1, 0.7, 1000);
      }
    }
    loadingOverlay().setVisible(false);
  }

  void destroy() override { stop(); }

 private:
  // Runs when a cell or the home button is used and again from destroy. The ticker holds a bare
  // pointer to this scene, so it must be cancelled before the scene goes.
  void stop() {
    timers_.clear();
    sway_.ticker.cancel();
  }

  void pick(int id) {
    stop();
    if (Game) Game->coursePage = currentPage_;
    // The id is the cell number, not a train row: 1 is the plain cell, and 2 is the first train.
    eng::gotoScene("scene.draw", {eng::SceneEffect::Fade, 300, {{"courseId", id}}});
  }

  void goHome() {
    stop();
    eng::gotoScene("scene.home", {eng::SceneEffect::Fade, 500, nullptr});
  }

  TimerRecord timers_;
  std::shared_ptr<eng::Container> clip_;
  eng::GroupPtr strip_;
  PageSwipe swipe_;
  PageDots dots_;
  PumpkinSway sway_;
  int pages_ = 3;
  int currentPage_ = 1;
};

}  // namespace

std::unique_ptr<eng::Scene> newCourseScene() { return std::make_unique<CourseScene>(); }
