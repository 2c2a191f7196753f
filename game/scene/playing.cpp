// One run of one level: built on entry, torn down whole on every way out. A run ends in exactly
// one outcome; whatever happens after it (collisions, touches, keys) changes nothing.
#include "game/scene/playing.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/sprite.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_whole.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "engine/runtime/transition.h"
#include "game/globals.h"
#include "game/levels/course.h"
#include "game/levels/level_config.h"
#include "game/libs/camera.h"
#include "game/libs/counter.h"
#include "game/libs/display_ext.h"
#include "game/libs/floating.h"
#include "game/scene/data/car_files.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/data/game.h"
#include "game/scene/data/settings.h"
#include "game/scene/helper/create_car.h"
#include "game/scene/helper/drive_keys.h"
#include "game/scene/helper/drive_rules.h"
#include "game/scene/helper/film_grain.h"
#include "game/scene/helper/flights.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/progress_strip.h"
#include "game/scene/helper/sound_ids.h"
#include "game/scene/helper/sound_list.h"
#include "game/scene/loading.h"
#include "game/scene/status/fail.h"
#include "game/scene/status/overlay_parts.h"
#include "game/scene/status/pause.h"
#include "game/scene/status/win.h"

namespace {

// Runs one drive from building to teardown. create puts together course, car, camera and buttons
// while physics is paused and the view hidden; startRun, 100 ms later, shows them and starts
// physics, clock and frame steps. Touches and keys set drive_, which frameStep turns into wheel
// torque, and run_ decides whether a win, a hazard or a pause is accepted. Leaving goes through
// teardown, which does its work once, while Game carries the level, the car and the restart and
// next flags over to the next scene object.
constexpr int kTotalLevel = 12;

// Prefers the channel the loader already has for this sound. Callers must allow for a result that
// is not positive: loopUnlessPlaying then names no channel and leaves the choice to play.
int channelFor(int sound) {
  if (mySoundLoader) {
    if (auto c = mySoundLoader->findTargetChannel(sound)) return *c;
  }
  return eng::audio::findFreeChannel();
}

// Starts a sound looping with a fade-in on its own channel (or a free one) unless that plays.
void loopUnlessPlaying(int sound, double fadeinMs) {
  if (!mySoundLoader) return;
  const int channel = channelFor(sound);
  // One that is fading out after a release starts again, or the drive would go on silent.
  if (channel > 0 && eng::audio::isChannelPlaying(channel) &&
      !eng::audio::channelInfo(channel).fadingOut)
    return;
  nlohmann::json opts{{"loops", -1}, {"fadein", fadeinMs}};
  if (channel > 0) opts["channel"] = channel;
  mySoundLoader->play(sound, opts);
}

// Letting go of the drive fades its sound over this long; cut off at once it would click.
constexpr double kReleaseFadeMs = 50;

void stopSound(int sound) {
  if (mySoundLoader) mySoundLoader->stop(sound);
}

// Every part of the car that has a body: body, floor, wheels and stickers.
std::vector<eng::BodyPtr> bodiesOf(const CreateCar& car) {
  std::vector<eng::BodyPtr> bodies;
  for (const eng::ObjectPtr& part : {car.head, car.headFloor, car.headWheel1, car.headWheel2}) {
    // A car may lack a wheel or a floor, so the part is tested before its body is asked for.
    // Entries of pasterList are not tested and must not be null.
    if (auto b = part ? eng::bodyOf(*part) : nullptr) bodies.push_back(b);
  }
  for (const eng::ObjectPtr& p : car.pasterList) {
    if (auto b = eng::bodyOf(*p)) bodies.push_back(b);
  }
  return bodies;
}

double massOf(const std::vector<eng::BodyPtr>& bodies) {
  double mass = 0;
  for (const eng::BodyPtr& b : bodies) mass += b->mass();
  return mass;
}

// Callers get an object in any case: an empty group stands in when there is no Image or no such
// picture, so they can set a position without a null test.
eng::ObjectPtr picture(const std::string& key, eng::Group& parent) {
  eng::ObjectPtr obj = Image ? Image->createImage(key) : nullptr;
  if (!obj) obj = eng::newGroup();
  parent.insert(obj);
  return obj;
}

class PlayingScene : public eng::Scene {
 public:
  void create(const nlohmann::json& params) override;
  void destroy() override { teardown(); }

 private:
  // Building
  bool chooseLevelAndCar(const nlohmann::json& params);
  bool buildCar();
  void buildButtons();
  void startRun();
  void backToLevelSelect(const std::string& why);

  // Running
  void frameStep(double t);
  void touch(const eng::TouchEvent& e);
  bool key(const eng::KeyEvent& k);
  void setDrive(int direction);
  void pressTurn();
  void releaseTurn();
  void startStickers();
  void stopStickers();
  int playLevelMusic();

  // Outcomes
  bool running() const { return run_.driving(); }
  void win();
  void revealStar(size_t k);
  void finishReveal();
  void hazard(const eng::CollisionEvent& e);
  void pause();
  void resume();

  // Leaving
  void goHome();
  void restart();
  void nextLevel();
  void rebuildAfterDelay();
  void teardown();

  int drive_ = 0;
  RunState run_;
  TimerRecord myTimer_;
  // True while the stickers are playing; it makes a second startStickers or stopStickers in a row
  // do nothing.
  bool playAnimation_ = false;
  Course course_;
  CreateCar car_;
  // Tells teardown that car_.create has run, even if the car then turned out to have no head.
  bool carBuilt_ = false;
  std::unique_ptr<Floating> floater_;
  const double osy_ = -68;
  const eng::Point focusPos_{-100, 72};
  CameraPtr camera_;
  eng::ObjectPtr house_;
  ProgressStrip progress_;
  eng::GroupPtr creatures_;
  std::shared_ptr<eng::Text> timeLabel_;
  ButtonPtr pauseButton_, openMusicButton_, closeMusicButton_, turn_, horn_;
  FailOverlay fail_;
  std::shared_ptr<PauseOverlay> pause_;
  std::shared_ptr<WinOverlay> win_;
  int stars_ = 0;
  int musicId_ = 0;
  double impulse_ = 0, inertia_ = 0;
  int turnTries_ = 0;  // presses in a row that found the car still tipped
  // Works as a lock, whatever the name suggests: pressTurn sets it and returns early while it is
  // true, and releaseTurn clears it a second after the button is let go.
  bool canTurn_ = false;
  bool isColliedDanger_ = false;
  bool tornDown_ = false;
  HeldDrive heldKeys_;
  eng::Subscription frame_, lateFrame_, touch_, keys_;
  // Lifetime token for delayed callbacks. They hold a weak_ptr to it and test that before using
  // this scene; teardown drops the one strong reference, so callbacks that come later do nothing.
  // A new timer or tween that captures this needs the same test.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void PlayingScene::create(const nlohmann::json& params) {
  eng::physics::start();
  eng::physics::setGravity(0, 11);
  eng::physics::pause();  // nothing moves until the screen shows
  Game->init();

  view->isVisible = false;
  myTimer_ = createTimerRecord();

  camera_ = createView(3);
  camera_->setParallax({Parallax(1, 0.5), Parallax(0.05, 0.001), Parallax(0.02, 0.001)});
  view->insert(camera_);

  if (!chooseLevelAndCar(params)) return;
  const int level = Game->roadID;
  std::weak_ptr<bool> alive = alive_;
  // Contacts are reported from inside the course, so the callback tests alive before it touches
  // the scene.
  course_ = assembleCourse(level, [this, alive](NVSprite&, const eng::CollisionEvent& e) {
    if (!alive.expired()) hazard(e);
  });
  if (!course_.ok()) {
    backToLevelSelect("the course of level " + std::to_string(level) + " cannot be built");
    return;
  }
  placeMainLayers(course_, *camera_, focusPos_);
  house_ = placeGoalHouse(course_, *camera_);

  if (!buildCar()) {
    backToLevelSelect("car " + std::to_string(Game->trainID) + " is not in the saved car list");
    return;
  }
  // The same shift that buildCar gives the car's group, which keeps the car lined up with the
  // foreground.
  course_.foreground->translate(focusPos_.x, focusPos_.y);
  camera_->add(course_.foreground, 1);

  buildBackdrop(level, *camera_, *view);
  creatures_ = eng::newGroup(view.get());
  creatures_->name = "creatures";
  // Backdrop and creatures were put into the view after the camera, so the camera is raised over
  // them here. Grain, frame and buttons are added later and so lie above it.
  camera_->toFront();
  addFilmGrain(*view, myTimer_);
  eng::ObjectPtr frame = picture("play_frame", *view);
  // picture may have returned an empty group, which has no width or height to set; the cast leaves
  // that case alone.
  if (auto* img = dynamic_cast<eng::Image*>(frame.get())) {
    img->width = realW;
    img->height = realH;
  }
  frame->x = centerX;
  frame->y = centerY;

  // buildCar has returned true by now, so head is not null.
  camera_->setFocus(car_.head);
  camera_->setScale(0.6);
  camera_->track();

  if (testMode) timeLabel_ = eng::newText("0 s", L + 60, Bottom - 60, "", 14, view.get());
  touch_ = eng::addGlobalTouchListener([this](const eng::TouchEvent& e) {
    touch(e);
    return false;
  });
  keys_ = eng::addKeyListener([this](const eng::KeyEvent& k) { return key(k); });
  buildButtons();
  progress_ = addProgressStrip(*view, car_.head, house_);
  if (testMode) {
    auto label = eng::newText("Level - " + std::to_string(level), 0, 0, "", 18, view.get());
    label->x = L + 0.6 * label->width;
    label->y = Bottom - 0.7 * label->height;
  }

  eng::performWithDelay(100, [this, alive](const eng::TimerEvent&) {
    if (!alive.expired()) startRun();
  });
}

// Decides the level from the flags the last run left in Game. A restart keeps roadID and ignores
// the one in params, next level adds one (4 becomes 5), and otherwise an integer roadID in params
// is taken; without one the old value stays. The flags are read here and cleared in startRun, so
// the order of the two matters. An integer trainID is taken in all three cases.
bool PlayingScene::chooseLevelAndCar(const nlohmann::json& params) {
  const bool hasParams = params.is_object() && !params.empty();
  if (Game->isRestarted) {
    // the level stays
  } else if (!Game->isNextLevel) {
    if (hasParams && params.contains("roadID") && params["roadID"].is_number_integer())
      Game->roadID = params["roadID"].get<int>();
  } else {
    Game->roadID += 1;
    Game->isCreateTrain = false;
  }
  if (hasParams && params.contains("trainID") && params["trainID"].is_number_integer())
    Game->trainID = params["trainID"].get<int>();
  return true;
}

bool PlayingScene::buildCar() {
  std::optional<StoredCar> stored = readStoredCar(Game->trainID);
  if (!stored) return false;
  Game->trainMsg = stored->record;
  // Must stay ahead of create, which is given the shape by std::move; after that stored->shape can
  // no longer be relied on.
  Game->trainShapeMsg = stored->shape;
  eng::GroupPtr group = car_.create(stored->record, std::move(stored->shape), 0, osy_);
  // Set before the head test, so that teardown also takes down a car that came out incomplete.
  carBuilt_ = true;
  if (!car_.head) return false;

  group->name = "car";
  // hazard judges a contact by the typeName of the other object, so the parts are labelled here,
  // before startRun lets physics run.
  car_.head->fields["typeName"] = "car";
  if (car_.headWheel1) car_.headWheel1->fields["typeName"] = "wheel1";
  if (car_.headWheel2) car_.headWheel2->fields["typeName"] = "wheel2";
  for (const eng::ObjectPtr& p : car_.pasterList) p->fields["typeName"] = "paster";
  isColliedDanger_ = false;
  canTurn_ = false;
  turnTries_ = 0;
  group->translate(focusPos_.x, focusPos_.y);
  camera_->add(group, 1);
  return true;
}

void PlayingScene::buildButtons() {
  auto place = [this](ButtonPtr b, double x, double y) {
    view->insert(b);
    b->x = x;
    b->y = y;
    return b;
  };
  auto size = [](const ButtonPtr& b) {
    return eng::Point{widthOf(*b->default_), heightOf(*b->default_)};
  };

  pauseButton_ = pictureButton("pause_pause", 0.9, [this] { pause(); });
  pauseButton_->name = "pauseButton";
  eng::Point s = size(pauseButton_);
  // The factor 0.7 puts a 50 wide button 35 from the edge; half of it is 25, which leaves a gap of
  // 10 when it is placed by its centre.
  place(pauseButton_, L + 0.7 * s.x, Ceiling + 0.7 * s.y);

  // Shown while the music is off, and swapped with closeMusicButton_ in the same corner. The
  // setting is changed first, because playLevelMusic starts the music only if musicOn() agrees.
  openMusicButton_ = pictureButton("closeMusic1", 0.9, [this] {
    changeSetting("isMusic", true);
    openMusicButton_->isVisible = false;
    closeMusicButton_->isVisible = true;
    musicId_ = playLevelMusic();
  });
  s = size(openMusicButton_);
  place(openMusicButton_, R - 0.7 * s.x, Ceiling + 0.7 * s.y);
  closeMusicButton_ = pictureButton("closeMusic2", 0.9, [this] {
    changeSetting("isMusic", false);
    openMusicButton_->isVisible = true;
    closeMusicButton_->isVisible = false;
    stopSound(musicId_);
  });
  s = size(closeMusicButton_);
  place(closeMusicButton_, R - 0.7 * s.x, Ceiling + 0.7 * s.y);
  openMusicButton_->isVisible = !musicOn();
  closeMusicButton_->isVisible = musicOn();

  const std::vector<eng::BodyPtr> bodies = bodiesOf(car_);
  // The mass is rounded down before scaling: 7.8 gives 7 * 500 = 3500, and a mass below 1 gives 0.
  impulse_ = std::floor(massOf(bodies)) * 500;
  inertia_ = eng::rotationalInertia(bodies);

  ButtonOptions turnOpts;
  turnOpts.default_ = "turn";
  turnOpts.over = "turn";
  turnOpts.overScale = 0.95;
  turnOpts.onEvent = [this](const ButtonEvent& e) {
    if (e.phase == ButtonPhase::Press) pressTurn();
    if (e.phase == ButtonPhase::Release) releaseTurn();
    return true;
  };
  turn_ = newButton(turnOpts);
  turn_->name = "turnButton";
  // A finger that slides off the button and lifts elsewhere gets no release from it; it still
  // must not leave turning dead for the rest of the run.
  turn_->addTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) releaseTurn();
    return false;
  });
  s = size(turn_);
  place(turn_, L + 0.6 * s.x, centerY - 0.5 * s.y);

  ButtonOptions hornOpts;
  hornOpts.default_ = "horn";
  hornOpts.over = "horn";
  hornOpts.overScale = 0.95;
  hornOpts.onEvent = [](const ButtonEvent& e) {
    if (e.phase == ButtonPhase::Press && mySoundLoader) mySoundLoader->play(sound_id::kHorn);
    return true;
  };
  horn_ = newButton(hornOpts);
  s = size(horn_);
  place(horn_, R - 0.6 * s.x, centerY - 0.5 * s.y);
}

// Second half of the building, run from create's delayed call. The fail overlay is made here in
// advance, so hazard has only to show it. run_ is started before the frame listener is added,
// because frameStep does nothing unless the run is driving.
void PlayingScene::startRun() {
  eng::physics::start();
  loadingOverlay().setVisible(false);
  view->isVisible = true;
  view->insert(fail_.createDropUI([this] { restart(); }));
  // Both flags serve one rebuild. Left set, they would make chooseLevelAndCar ignore the level
  // picked next on the level select.
  Game->isRestarted = false;
  Game->isNextLevel = false;
  startStickers();
  musicId_ = playLevelMusic();
  run_.start(eng::simulatedMs());
  frame_ = eng::addEnterFrame([this](double t) { frameStep(t); });
  // The camera follows the car where this frame's physics step has put it.
  lateFrame_ = eng::addLateFrame([this](double) { camera_->trackFocus(); });
}

void PlayingScene::backToLevelSelect(const std::string& why) {
  eng::print("Back to level select: " + why);
  std::weak_ptr<bool> alive = alive_;
  // Leaves from a delayed call: the scene manager is still building this screen.
  eng::performWithDelay(1, [this, alive](const eng::TimerEvent&) {
    if (!alive.expired()) goHome();
  });
}

void PlayingScene::frameStep(double t) {
  // Divides t by 10 and rounds up, so a t above 9990 and up to 10000 gives tick 1000. Bats go on
  // multiples of 1000 and the sorceress on multiples of 1500; on tick 3000 both are launched.
  const long tick = static_cast<long>(std::ceil(t / 10));
  if (Game->stoped || !running()) return;
  if (timeLabel_) {
    const double elapsed = run_.clock.elapsedMs(eng::simulatedMs());
    char text[32];
    // Rounds up to tenths of a second: 1234 ms gives 12.34, then 13, and shows 1.3s.
    std::snprintf(text, sizeof text, "%gs", std::ceil(elapsed / 100) / 10);
    timeLabel_->setText(text);
  }
  const double torque = rampMotor(*Game, drive_);
  for (const eng::ObjectPtr& w : {car_.headWheel1, car_.headWheel2}) {
    if (auto b = w ? eng::bodyOf(*w) : nullptr) b->applyTorque(torque);
  }
  // The goal counts once the left edge of the car's body reaches the left edge of the house, not
  // when its front first touches it. Both bounds are content coordinates, so the camera's
  // scrolling and scale affect them alike.
  if (house_ && car_.head && car_.head->contentBounds().xMin >= house_->contentBounds().xMin) {
    if (run_.win()) win();
    return;
  }
  if (tick % 1000 == 0) launchBatFlight(*creatures_);
  if (tick % 1500 == 0) launchSorceressFlight(*creatures_);
}

// Left of the centre drives backward, the centre itself and right of it forward. A touch begins a
// drive only during the run, but lifting is handled at any time, so the drive cannot stay on after
// the finger has gone. Lifting also forgets held keys.
void PlayingScene::touch(const eng::TouchEvent& e) {
  if (e.phase == eng::Phase::Began) {
    if (!running()) return;
    setDrive(e.x < centerX ? -1 : 1);
  } else if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) {
    heldKeys_.clear();
    setDrive(0);
  }
}

// Sets the direction that frameStep reads, -1, 0 or 1, and keeps the drive sound in step with it.
// The outcomes write drive_ directly instead, since they cut the sound off themselves.
void PlayingScene::setDrive(int direction) {
  drive_ = direction;
  if (direction == 0) {
    if (mySoundLoader) mySoundLoader->fadeOut(sound_id::kDrive, kReleaseFadeMs);
  } else {
    loopUnlessPlaying(sound_id::kDrive, 500);
  }
}

bool PlayingScene::key(const eng::KeyEvent& k) {
  const DriveAction action = actionForKey(k.keyName);
  switch (action) {
    case DriveAction::None:
      return false;
    case DriveAction::Forward:
    case DriveAction::Backward:
      if (k.down) {
        if (running())
          setDrive(heldKeys_.press(k.keyName, action == DriveAction::Forward ? 1 : -1));
      } else {
        const int left = heldKeys_.release(k.keyName);
        // left is the direction still asked for by the other held keys. A stop is let through even
        // when the run is not driving, while a direction needs a live run; an unchanged value is
        // skipped so the sound is not touched again.
        if (left != drive_ && (left == 0 || running())) setDrive(left);
      }
      return true;
    case DriveAction::Turn:
      if (k.down && running()) pressTurn();
      // Not tied to the run being active: a key let go during a pause must still free the turn
      // lock.
      if (!k.down) releaseTurn();
      return true;
    case DriveAction::Horn:
      if (k.down && running() && mySoundLoader) mySoundLoader->play(sound_id::kHorn);
      return true;
    case DriveAction::Pause:
      if (!k.down) return true;
      // The same key opens and closes the pause. An overlay whose pauseGroup is gone counts as
      // closed, so the next press makes a new one.
      if (pause_ && pause_->pauseGroup) {
        resume();
        pause_->remove();
      } else {
        pause();
      }
      return true;
  }
  return false;
}

void PlayingScene::pressTurn() {
  if (canTurn_ || !running()) return;
  canTurn_ = true;
  auto floor = car_.headFloor ? eng::bodyOf(*car_.headFloor) : nullptr;
  const double rotation = car_.headFloor ? car_.headFloor->rotation : 0;
  if (std::fabs(leanOf(rotation)) >= kTurnHopLean) {
    // On its side or back: a hop straight up with the spin that lands it on its wheels, so it is
    // never rolled along the road on its roof.
    const std::vector<eng::BodyPtr> bodies = bodiesOf(car_);
    // Reach, lowest edge and centre are measured on the car as it lies now. y grows downward, as
    // gravity is positive, so yMax - centre.y is the distance from the centre to the lowest point,
    // and the upward speed is passed negated below.
    const eng::BodiesSpread spread = eng::spreadOf(bodies);
    const TurnHop hop = turnHop(leanOf(rotation), spread.reach, spread.box.yMax - spread.centre.y,
                                eng::physics::gravity().y * eng::physics::kUnitsPerMetre);
    // One motion about the common centre goes to body, floor, wheels and stickers together, so
    // they are not pulled apart.
    eng::addRigidMotion(bodies, spread.centre, 0, -hop.up, hop.spin);
    return;
  }
  turnTries_ = 0;
  const double kick = turnImpulse(rotation, turnKickSize(impulse_, inertia_, turnTries_));
  if (floor && kick != 0) floor->applyAngularImpulse(kick);
  if (kick != 0) ++turnTries_;
}

// Does nothing unless a press is pending. A release may arrive both from the button's event and
// from its touch listener; the second just queues another timer that clears the same flag.
void PlayingScene::releaseTurn() {
  if (!canTurn_) return;
  std::weak_ptr<bool> alive = alive_;
  myTimer_.performWithDelay(1000, [this, alive](const eng::TimerEvent&) {
    if (!alive.expired()) canTurn_ = false;
  });
}

void PlayingScene::startStickers() {
  if (playAnimation_) return;
  playAnimation_ = true;
  for (const eng::ObjectPtr& p : car_.pasterList) {
    auto* s = dynamic_cast<eng::Sprite*>(p.get());
    // Stickers that are not sprites, or whose isAnimation field is missing or false, stay still.
    // stopStickers uses the same test, so both handle the same set.
    if (!s || !p->fields.value("isAnimation", false)) continue;
    s->setSequence(s->sequence());
    s->play();
  }
}

void PlayingScene::stopStickers() {
  if (!playAnimation_) return;
  playAnimation_ = false;
  for (const eng::ObjectPtr& p : car_.pasterList) {
    auto* s = dynamic_cast<eng::Sprite*>(p.get());
    if (!s || !p->fields.value("isAnimation", false)) continue;
    s->pause();
    // Goes back to the first frame, so a pause or the end of a run does not leave a sticker
    // halfway through its animation.
    s->setFrame(1);
  }
}

// Returns the level's music id even when the music is off, so that closeMusicButton_ has an id to
// stop. The engine loop is started in either case; the music setting does not govern it.
int PlayingScene::playLevelMusic() {
  const int music = levelType(levelTypeOf(Game->roadID)).music;
  eng::audio::stop(eng::audio::kMusicChannel);
  if (musicOn() && mySoundLoader) {
    const int channel = mySoundLoader->findTargetChannel(music).value_or(eng::audio::kMusicChannel);
    if (!eng::audio::isChannelPlaying(channel))
      mySoundLoader->play(
          music, {{"channel", eng::audio::kMusicChannel}, {"loops", -1}, {"fadein", 1000}});
  }
  loopUnlessPlaying(sound_id::kEngine, 500);
  return music;
}

// Called once run_ has accepted the win. Motion and sounds are stopped first, then the time is
// turned into stars and stored, and the overlay follows. With three stars the reveal takes 1000 ms
// of slide, 400 ms of waiting and 3 * 400 ms of stars, 2600 ms in tweens and waits before
// finishReveal.
void PlayingScene::win() {
  Game->stoped = true;
  drive_ = 0;
  heldKeys_.clear();
  eng::physics::pause();
  stopStickers();
  stopSound(sound_id::kEngine);
  stopSound(sound_id::kDrive);
  eng::audio::stop(eng::audio::kMusicChannel);
  const int seconds = run_.clock.wholeSeconds(eng::simulatedMs());
  eng::print("spendTime " + std::to_string(seconds));
  const int level = Game->roadID;
  stars_ = starsFor(level, seconds);
  // The best stars are kept at once, so nothing the child does during the reveal can lose them.
  if (storeBestStars(level_stars, level, stars_) && saveData)
    saveData->save("level_stars.data", level_stars);

  // Only the designer's own names reach the file system.
  const std::optional<std::string> carPicture = carFilesOf(Game->trainMsg).train;
  auto clearConfetti = [this] {
    // The confetti is not made until finishReveal, so floater_ can still be null here.
    if (floater_) floater_->clear();
  };
  win_ = createWinScene(
      carPicture,
      [this, clearConfetti] {
        clearConfetti();
        goHome();
      },
      [this, clearConfetti] {
        clearConfetti();
        Game->stoped = false;
        restart();
      },
      [this, clearConfetti] {
        clearConfetti();
        nextLevel();
      });
  view->insert(win_);

  eng::TweenParams slide;
  slide.time = 1000;
  slide.y = 280;
  slide.easing = eng::Easing::OutElastic;
  std::weak_ptr<bool> alive = alive_;
  slide.onComplete = [this, alive](eng::DisplayObject&) {
    // teardown sets win_ to null and drops alive_, so both are tested before the overlay is used.
    if (alive.expired() || !win_) return;
    win_->maskHit->setFillColor(0.2f, 0.2f, 0.2f, 1);
    win_->maskHit->alpha = 0.5;
    eng::performWithDelay(400, [this, alive](const eng::TimerEvent&) {
      if (!alive.expired() && win_) revealStar(0);
    });
  };
  eng::transition::to(win_->frameGroup, slide);
}

// Shows star k, counted from 0, and calls itself for the next when the tween ends. With stars_ at
// 2 it shows 0 and 1, and the call with 2 goes to finishReveal; with no stars the first call goes
// there at once. The size test keeps k inside starsList if stars_ is larger.
void PlayingScene::revealStar(size_t k) {
  if (static_cast<int>(k) >= stars_ || k >= win_->starsList.size()) {
    finishReveal();
    return;
  }
  eng::ObjectPtr star = win_->starsList[k];
  star->alpha = 1;
  if (mySoundLoader) mySoundLoader->play(sound_id::kStar);
  eng::TweenParams grow;
  grow.time = 400;
  grow.xScale = grow.yScale = star->fields.value("originScale", 1.0);
  grow.easing = eng::Easing::OutElastic;
  std::weak_ptr<bool> alive = alive_;
  grow.onComplete = [this, alive, k](eng::DisplayObject&) {
    if (!alive.expired() && win_) revealStar(k + 1);
  };
  eng::transition::to(star, grow);
}

void PlayingScene::finishReveal() {
  floater_ = createFloating("coloured", 200);
  floater_->start();
  win_->win_home->isVisible = true;
  win_->win_restart->isVisible = true;
  // Level 11 still offers the next level. Level 12 does not, and restart moves into the empty
  // place; without this test chooseLevelAndCar would count on to 13.
  if (Game->roadID < kTotalLevel) {
    win_->win_next->isVisible = true;
  } else {
    win_->win_restart->x = win_->win_next->x;
  }
  if (mySoundLoader) mySoundLoader->play(sound_id::kWin);
}

// Comes with contacts reported by the course, many of them harmless. run_ judges the typeName and
// may refuse, and isColliedDanger_ drops further contacts after the first accepted one, so the
// fail overlay is raised once.
void PlayingScene::hazard(const eng::CollisionEvent& e) {
  if (!e.other || isColliedDanger_) return;
  if (!run_.hazard(e.other->fields.value("typeName", std::string()))) return;
  isColliedDanger_ = true;
  drive_ = 0;
  heldKeys_.clear();
  stopSound(sound_id::kEngine);
  stopSound(sound_id::kDrive);
  eng::audio::stop(eng::audio::kMusicChannel);
  eng::physics::pause();
  Game->stop();
  fail_.showFailed();
  stopStickers();
}

void PlayingScene::pause() {
  // The fail test stands first, so after a failure run_ is not even asked. If run_ refuses,
  // nothing below happens and no overlay appears.
  if (fail_.isFailed || !run_.pause(eng::simulatedMs())) return;
  drive_ = 0;
  heldKeys_.clear();
  stopStickers();
  stopSound(sound_id::kEngine);
  stopSound(sound_id::kDrive);
  // Paused rather than stopped, so that resume can continue the music where it was. The engine
  // sound was stopped above and is started afresh by resume.
  eng::audio::pause(eng::audio::kMusicChannel);
  eng::physics::pause();
  Game->stop();
  pause_ = createPause(
      *view, [this] { resume(); }, [this] { goHome(); }, [this] { restart(); });
  eng::TweenParams grow;
  grow.time = 400;
  grow.x = grow.y = 0;
  grow.xScale = grow.yScale = 1;
  grow.easing = eng::Easing::OutElastic;
  eng::transition::to(pause_->pauseScaleGroup, grow);
}

// Undoes pause once run_ agrees; a call without a pause in force changes nothing. drive_ and the
// held keys were cleared by pause, so the car waits for a new press. Removing the overlay is not
// done here; the key handler does that itself after this call.
void PlayingScene::resume() {
  if (!run_.resume(eng::simulatedMs())) return;
  Game->resume();
  eng::audio::resume(eng::audio::kMusicChannel);
  eng::physics::start();
  startStickers();
  loopUnlessPlaying(sound_id::kEngine, 500);
}

void PlayingScene::goHome() {
  fail_.initData();
  Game->isRestarted = false;
  Game->BkgMusicChanged = true;
  eng::physics::pause();
  teardown();
  eng::SceneOptions opts;
  opts.effect = eng::SceneEffect::Fade;
  opts.time = 500;
  // Filled after teardown has called Game->reset(), so these are the values that reset left. A
  // LevelScene given them adds the chosen roadID and passes them on, which is how trainID gets
  // back to chooseLevelAndCar.
  opts.params = {{"isCreateTrain", Game->isCreateTrain},
                 {"trainID", Game->trainID},
                 {"msg", Game->trainMsg},
                 {"shapeMsg", Game->trainShapeMsg}};
  eng::gotoScene("scene.level", opts);
}

// Raises the cover before teardown empties the view, and sets the flag that makes the next scene
// object keep the level. startRun lowers the cover again.
void PlayingScene::restart() {
  loadingOverlay().setVisible(true);
  Game->isNextLevel = false;
  Game->isRestarted = true;
  rebuildAfterDelay();
}

void PlayingScene::nextLevel() {
  loadingOverlay().setVisible(true);
  Game->isNextLevel = true;
  Game->isRestarted = false;
  rebuildAfterDelay();
}

void PlayingScene::rebuildAfterDelay() {
  fail_.initData();
  teardown();
  // The scene manager builds the screen afresh when it is entered again.
  eng::performWithDelay(1000, [](const eng::TimerEvent&) {
    eng::gotoScene("scene.playing");
    loadingOverlay().setVisible(true);
  });
}

// Reached from goHome, from rebuildAfterDelay and from destroy, and tornDown_ lets the first
// through. It also has to cope with a scene whose building stopped early, hence the tests on
// floater_ and carBuilt_. alive_ goes first and the subscriptions are cancelled before car, course
// and view are cleared, since their callbacks use those objects. Physics is stopped last, after
// the bodies' owners are gone.
void PlayingScene::teardown() {
  if (tornDown_) return;
  tornDown_ = true;
  alive_.reset();
  Game->reset();
  myTimer_.clear();
  frame_.cancel();
  lateFrame_.cancel();
  touch_.cancel();
  keys_.cancel();
  stopSound(sound_id::kDrive);
  if (floater_) floater_->clear();
  if (carBuilt_) car_.destroyTrain();
  removeCourse(course_);
  if (view) {
    while (view->numChildren() > 0) cleanGroup(view->at(view->numChildren() - 1).get());
  }
  pause_ = nullptr;
  win_ = nullptr;
  eng::physics::stop();
}

}  // namespace

std::unique_ptr<eng::Scene> newPlayingScene() { return std::make_unique<PlayingScene>(); }
