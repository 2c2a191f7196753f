// Three small cars drive over the cover's hill on their own physics; each is rebuilt at the left
// once it has left on the right, so only three ever exist.
#include "game/scene/home.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/libs/counter.h"
#include "game/libs/helper.h"
#include "game/scene/data/car_list.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/film_grain.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/menu_parts.h"
#include "game/scene/helper/sound_ids.h"
#include "game/scene/helper/sound_list.h"
#include "game/scene/helper/table_list.h"
#include "game/scene/helper/ui.h"
#include "game/scene/loading.h"
#include "game/scene/status/calculater.h"
#include "game/scene/status/parents_corner.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
double rad(double deg) { return deg * kPi / 180; }

// The pieces of one car: the body and both wheels are pictures inside `group`, while the joints
// are held apart from the display tree and have to be removed on their own.
struct CoverCar {
  eng::GroupPtr group;
  eng::ObjectPtr car, wheel1, wheel2;
  eng::JointPtr motor1, motor2;
  double carScale = 1;

  // The joints go first, while the bodies they connect still exist. The reset to an empty value
  // leaves every pointer null, so a second call does nothing.
  void destroy() {
    if (motor1) motor1->removeSelf();
    if (motor2) motor2->removeSelf();
    if (group) group->removeSelf();
    *this = {};
  }
};

struct Slot {
  CoverCar car;
  bool hasCar = false;
  // The torque drive() puts on each wheel every frame, not a velocity.
  double speed = 0;
  bool isEnd = false;
};

class HomeScene : public eng::Scene {
 public:
  void create(const nlohmann::json&) override {
    eng::setBackgroundColor({1, 1, 1, 1});
    timers_ = createTimerRecord();
    eng::physics::start();
    eng::physics::setGravity(0, 32.34);

    eng::ObjectPtr fast = menuPicture("scene_fast_bkg", *view);
    sizeTo(*fast, realW, realH);
    fast->x = centerX;
    fast->y = centerY;

    eng::ObjectPtr far = menuPicture("scene_far_bkg", *view);
    far->x = centerX;
    far->y = Bottom - shownHeight(*far) / 2;
    // A touch reaching the backdrop restarts the count of testModeButton_ releases, so the ten
    // must come with no such touch between them. Returning false leaves the touch to other
    // listeners.
    far->addTouchListener([this](const eng::TouchEvent& e) {
      if (e.phase == eng::Phase::Began) testCount_ = 0;
      return false;
    });

    for (int i = 0; i < 2; ++i) {
      ropes_[i] = menuPicture("cover_rope", *view);
      ropes_[i]->xScale = ropes_[i]->yScale = 0.7;
      // Anchored at the top end, so that pulse() swings the rope from where it hangs instead of
      // spinning it round its middle.
      ropes_[i]->anchorY = 0;
      ropes_[i]->x = centerX + (i == 0 ? -84 : 84);
      ropes_[i]->y = centerY - 184;
    }
    title_ = menuPicture("cover_title", *view);
    // Measured after the rope has its scale, anchor and place, since the title hangs from those
    // bounds.
    const eng::Box rope = ropes_[0]->contentBounds();
    title_->x = rope.xMax + 84;
    title_->y = rope.yMax + 10;
    // On screens no taller than 3:2 the sign hangs lower, clear of the top edge.
    const double drop = std::max(0.0, Ceiling + 8 - title_->contentBounds().yMin);
    // Ropes and title move by the same amount to stay joined. With Ceiling 0, a title top at -12
    // gives a drop of 20; a top at 30 gives -22, which is held at 0.
    for (const eng::ObjectPtr& o : {ropes_[0], ropes_[1], title_}) o->y += drop;

    // The hill the cars really roll on is this hidden circle, not a picture. Its crest lies 560
    // above its centre: with centerY 160 and Ceiling 0 the centre is at 814 and the crest at 254.
    auto hill = eng::newCircle(centerX + 2, 7 * centerY - 286 - (Ceiling + 20), 560, view.get());
    hill->name = "cover_hill";
    hill->isVisible = false;
    eng::FixtureDef hillShape = eng::FixtureDef::circle(560);
    hillShape.density = 1;
    hillShape.friction = 3;
    eng::addBody(*hill, eng::BodyType::Static, {hillShape});

    // Created before the floor so that it stands behind it, but placed afterwards because its
    // position is taken from the floor's.
    eng::ObjectPtr house = menuPicture("cover_house", *view);
    floor_ = menuPicture("cover_floor", *view);
    floor_->x = centerX;
    floor_->y = Bottom - shownHeight(*floor_) / 2;
    house->x = floor_->x + 120;
    house->y = floor_->y - 56;
    house->rotation = 10;

    // Upper edge of the hidden bars below: their centre line less half their height of 10.
    // makeCar() needs it to start wheels above the ground. A floor at 300 with Ceiling 0 puts the
    // bars at 321 and this edge at 316.
    barTop_ = floor_->y + 21 - Ceiling - 5;
    for (double bx : {L - 240, R + 120}) {
      auto bar =
          eng::newRect(bx, floor_->y + 21 - Ceiling, 2 * shownWidth(*floor_), 10, view.get());
      bar->name = "cover_bar";
      bar->isVisible = false;
      eng::FixtureDef shape;
      shape.density = 1;
      shape.friction = 3;
      shape.bounce = 0;
      eng::addBody(*bar, eng::BodyType::Static, {shape});
    }

    snow_ = addFilmGrain(*view, timers_).snow;
    frame_ = menuPicture("bkg_frame", *view);
    sizeTo(*frame_, realW, realH);
    frame_->x = centerX;
    frame_->y = centerY;

    drawEntry_ = button("cover_start", "cover_start", 1, 1, [this] { leave("scene.course"); });
    drawEntry_->name = "drawEntry";
    drawEntry_->x = centerX;
    drawEntry_->y = centerY - 16;
    drawEntry_->xScale = drawEntry_->yScale = 0.8;

    raceEntry_ =
        button("cover_gallery", "cover_gallery", 0.8, 1.6, [this] { leave("scene.gallery"); });
    raceEntry_->name = "raceEntry";
    raceEntry_->x = R - 0.8 * shownWidth(*raceEntry_->default_);
    raceEntry_->y = Ceiling + 0.8 * shownHeight(*raceEntry_->default_);
    const std::optional<nlohmann::json> cars = loadCarList();
    // The gallery button shows only if the saved list loads as an array with at least one car;
    // this is decided once per build of the scene.
    raceEntry_->isVisible = cars && cars->is_array() && !cars->empty();

    caution_ = button("cover_parent", "cover_parent", 0.8, 1.6, [this] {
      // Ignored while either panel is open, so a second one is not stacked on the first.
      if ((gate_ && gate_->open()) || (corner_ && corner_->open())) return;
      gate_ = createACalculater([this] { corner_ = createParentsCorner(); });
    });
    caution_->name = "caution";
    caution_->x = L + 0.8 * shownWidth(*caution_->default_);
    caution_->y = Ceiling + 0.8 * shownHeight(*caution_->default_);

    testModeButton_ = button("test", "test", 1, 1, [this] {
      ++testCount_;
      if (testCount_ >= 10) {
        eng::print("test mode is on ...... ");
        testMode = true;
      }
    });
    testModeButton_->name = "testModeButton";
    testModeButton_->xScale = testModeButton_->yScale = 0.8;
    testModeButton_->x = R - shownWidth(*testModeButton_->default_) * 0.8 / 2;
    testModeButton_->y = Bottom - shownHeight(*testModeButton_->default_) * 0.8 / 2;
    testModeButton_->alpha = 0.01;

    // Kept outside timers_, so cleanUp() has to cancel it separately.
    startTimer_ = eng::performWithDelay(
        20, [this](const eng::TimerEvent&) { pulse(); }, 0);
    // Goes through timers_ so that leaving within the first half second also drops the pending
    // spawn().
    timers_.performWithDelay(500, [this](const eng::TimerEvent&) { spawn(); });

    startMusic();
    loadingOverlay().setVisible(false);
  }

  // leave() is not the only way out: windowResized() changes scene by itself, so the cleaning up
  // must happen here too.
  void destroy() override { cleanUp(); }

 private:
  ButtonPtr button(const std::string& def, const std::string& over, double overScale,
                   double touchSizeScale, std::function<void()> onRelease) {
    ButtonOptions o;
    o.default_ = def;
    o.over = over;
    o.overScale = overScale;
    o.touchSizeScale = touchSizeScale;
    // Only the release runs the action, but both phases return true, which stops the touch at the
    // button.
    o.onEvent = [onRelease = std::move(onRelease)](const ButtonEvent& e) {
      if (e.phase == ButtonPhase::Release) onRelease();
      return true;
    };
    ButtonPtr b = newButton(o);
    view->insert(b);
    return b;
  }

  // Music already playing on the menu channel carries on without a break, unless BkgMusicChanged
  // asks for a restart. That flag is cleared either way, so it forces one restart at most.
  void startMusic() {
    if (!mySoundLoader) return;
    const std::optional<int> ch = mySoundLoader->findTargetChannel(sound_id::kMenuMusic);
    const bool playing = ch && *ch > 0 && eng::audio::isChannelPlaying(*ch);
    bool start = !playing;
    if (playing && Game && Game->BkgMusicChanged) start = true;
    if (Game) Game->BkgMusicChanged = false;
    if (start)
      mySoundLoader->play(sound_id::kMenuMusic, {{"loops", -1}, {"fadein", 1000}, {"channel", 1}});
  }

  // The angles advance 5 and 8 degrees a tick, so the pulse repeats every 72 ticks and the sway
  // every 45. Both divide 360, so the counter wraps without a jump; other rates need the same
  // check.
  void pulse() {
    counter_ = (counter_ + 1) % 360;
    const double p = 1 + 0.08 * std::sin(rad(5.0 * counter_));
    // Sets the scale outright, between 0.92 and 1.08, replacing whatever create() gave these
    // buttons. At counter 18 the angle is 90 degrees and the scale 1.08.
    for (ButtonGroup* b : {drawEntry_.get(), raceEntry_.get()}) b->xScale = b->yScale = p;
    const double sway = std::cos(rad(8.0 * counter_));
    // The sway is added step by step, not set. A full cycle of the cosine sums to zero, so ropes
    // and title come back to their places instead of drifting.
    for (const eng::ObjectPtr& r : ropes_) r->rotation += 0.6 * sway;
    title_->x += -0.9 * sway;
    title_->y += -0.09 * sway;
  }

  // Builds a car with its body picture centred on x, y. Pictures are scaled, measured and placed
  // before any body is added, and the joints come last because they connect finished bodies. The
  // list of cars must not be empty.
  CoverCar makeCar(double x, double y) {
    CoverCar c;
    c.group = eng::newGroup(view.get());
    c.group->name = "cover_car";
    const double s = eng::randomInt(9, 10) / 10.0;
    c.carScale = s;
    const std::vector<TrainItem>& rows = trainList();
    const int row = eng::randomInt(1, std::min<int>(11, static_cast<int>(rows.size())));
    c.car = menuPicture(rows[row - 1].name, *c.group);
    c.car->xScale = c.car->yScale = 0.5 * s;
    c.car->x = x;
    c.car->y = y;
    const double w = shownWidth(*c.car), h = shownHeight(*c.car);
    const double bottom = c.car->contentBounds().yMax;
    c.wheel1 = menuPicture("wheel1", *c.group);
    c.wheel2 = menuPicture("wheel1", *c.group);
    c.wheel1->xScale = c.wheel1->yScale = c.wheel2->xScale = c.wheel2->yScale = 0.3 * s;
    c.wheel1->x = x - 0.3 * w * s;
    c.wheel2->x = x + 0.3 * w * s;
    c.wheel1->y = c.wheel2->y = bottom;
    // A car whose wheels would start inside the ground bar starts just above it and drops on.
    const double sink = bottom + shownWidth(*c.wheel1) / 2 - (barTop_ - 1);
    // All three parts rise together, keeping the wheels in place under the car. With barTop_ 316,
    // a wheel centre at 310 and a wheel 20 wide, sink is 310 + 10 - 315 = 5.
    if (sink > 0) {
      for (const eng::ObjectPtr& o : {c.car, c.wheel1, c.wheel2}) o->y -= sink;
    }

    eng::Filter apart;
    // Shapes sharing a negative group never collide, so a car's wheels may overlap its body and
    // cars pass through one another. The hill and bars lack this filter and still carry them.
    apart.groupIndex = -1;
    eng::FixtureDef body = eng::FixtureDef::box(w * s, 2 * h * s / 3);
    body.density = 1;
    body.friction = 3;
    body.bounce = 0;
    body.filter = apart;
    eng::addBody(*c.car, eng::BodyType::Dynamic, {body});
    for (const eng::ObjectPtr& wheel : {c.wheel1, c.wheel2}) {
      eng::FixtureDef round = eng::FixtureDef::circle(shownWidth(*wheel) / 2);
      round.density = 1;
      round.friction = 3;
      round.bounce = 0;
      round.filter = apart;
      if (eng::BodyPtr b = eng::addBody(*wheel, eng::BodyType::Dynamic, {round}))
        b->setAngularDamping(40);
    }
    auto joint = [&](const eng::ObjectPtr& wheel) {
      const double ww = shownWidth(*wheel);
      // The axis is vertical: each wheel springs up and down under the body while free to turn.
      eng::JointPtr j = eng::newWheelJoint(*c.car, *wheel, {wheel->x, wheel->y}, {0, 2 * ww});
      if (j) {
        j->setSpring(ww, 0.8);
        j->setMaxMotorTorque(10000000000.0);
      }
      return j;
    };
    c.motor1 = joint(c.wheel1);
    c.motor2 = joint(c.wheel2);
    return c;
  }

  void spawn() {
    for (int i = 0; i < 3; ++i) {
      // The three start off screen at L - 260, L - 160 and L - 60, so they drive in one after
      // another.
      slots_[i].car = makeCar(L - 360 + 100 * (i + 1), centerY + 120 + Ceiling);
      slots_[i].hasCar = true;
      slots_[i].speed = 4 * slots_[i].car.carScale;
    }
    raise();
    drive_ = eng::addEnterFrame([this](double) { drive(); });
  }

  void drive() {
    for (Slot& slot : slots_) {
      if (!slot.hasCar || slot.isEnd) continue;
      for (const eng::ObjectPtr& wheel : {slot.car.wheel1, slot.car.wheel2}) {
        if (eng::BodyPtr b = eng::bodyOf(*wheel)) b->applyTorque(slot.speed);
      }
      // wheel1 is the left, trailing wheel, so the car is replaced only once its leading wheel is
      // well past the edge too.
      if (slot.car.wheel1->x >= R + 10) {
        slot.isEnd = true;
        slot.car.destroy();
        slot.car = makeCar(L - 50, centerY + 120 + Ceiling);
        // Between 4 and 4.5 times the car's scale: a draw of 43 at scale 0.9 gives 3.87.
        slot.speed = eng::randomInt(40, 45) * slot.car.carScale / 10;
        slot.isEnd = false;
        raise();
      }
    }
  }

  // Each new car's group lands on top of the view, so this must follow every makeCar(). Later
  // calls end up higher, which is why an open panel comes last.
  void raise() {
    floor_->toFront();
    drawEntry_->toFront();
    // Only the grain goes over the cars; its scratches and vignette stay behind them.
    for (const eng::ObjectPtr& s : snow_)
      if (s) view->insert(s);
    frame_->toFront();
    caution_->toFront();
    raceEntry_->toFront();
    if (gate_ && gate_->open()) gate_->calculaterGroup->toFront();
    if (corner_ && corner_->open()) corner_->group->toFront();
  }

  void leave(const std::string& scene) {
    testCount_ = 0;
    // Stops the timers and the driving before the 400 ms fade begins. The scene's destroy() may
    // run it again and finds nothing left to remove.
    cleanUp();
    eng::gotoScene(scene, {eng::SceneEffect::Fade, 400, nullptr});
  }

  void cleanUp() {
    timers_.clear();
    // Cancelled before the cars are destroyed, because drive() uses their wheels without checking
    // them for null.
    drive_.cancel();
    if (startTimer_) eng::cancelTimer(startTimer_);
    startTimer_ = nullptr;
    for (Slot& slot : slots_) {
      if (slot.hasCar) slot.car.destroy();
      slot.hasCar = false;
    }
  }

  TimerRecord timers_;
  std::array<Slot, 3> slots_;
  int testCount_ = 0;
  int counter_ = 0;
  eng::TimerPtr startTimer_;
  eng::Subscription drive_;
  double barTop_ = 0;
  std::array<eng::ObjectPtr, 2> ropes_;
  eng::ObjectPtr title_, floor_, frame_;
  std::array<eng::ObjectPtr, 2> snow_;
  ButtonPtr drawEntry_, raceEntry_, caution_, testModeButton_;
  // Both pointers stay set after their panel closes, so callers ask open() as well as testing for
  // null.
  CalculaterPtr gate_;
  ParentsCornerPtr corner_;
};

}  // namespace

std::unique_ptr<eng::Scene> newHomeScene() { return std::make_unique<HomeScene>(); }
