// The scene manager: effects, destroy on leave, touches held off during a change.
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/input/touch.h"
#include "engine/physics/physics.h"
#include "engine/runtime/assert.h"
#include "engine/runtime/events.h"
#include "engine/runtime/internal.h"  // Required for: sendKey, sendSystemEvent
#include "engine/runtime/timers.h"
#include "engine_fixture.h"

namespace {

// Counts and views by scene name. It lives outside the screens, so what they did can still be read
// once they are destroyed.
struct Log {
  std::map<std::string, int> created, destroyed, shown;
  // Weak, so the log itself never keeps a view alive. A test that must look at a view after its
  // scene is gone locks it beforehand.
  std::map<std::string, std::weak_ptr<eng::Group>> views;
  std::map<std::string, nlohmann::json> params;
};

class Screen : public eng::Scene {
 public:
  Screen(std::string n, Log& l) : name_(std::move(n)), log_(l) {}
  void create(const nlohmann::json& p) override {
    ++log_.created[name_];
    log_.views[name_] = view;
    log_.params[name_] = p;
    eng::newRect(240, 160, 480, 320, view.get());
  }
  void didShow(const nlohmann::json&) override { ++log_.shown[name_]; }
  void destroy() override {
    ++log_.destroyed[name_];
    EXPECT_FALSE(view->removed()) << "destroy runs while the view still exists";
  }

 private:
  std::string name_;
  Log& log_;
};

class SceneTest : public EngineTest {
 protected:
  // Each factory builds a new screen on every call, all writing to the one log. The name is
  // captured as a pointer, which is fine for string literals.
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* n : {"home", "gallery"}) {
      eng::registerScene(n, [this, n] { return std::make_unique<Screen>(n, log); });
    }
  }
  Log log;
};

}  // namespace

TEST_F(SceneTest, ChangingSceneDestroysTheOneLeft) {
  eng::gotoScene("home");
  EXPECT_EQ(eng::currentSceneName(), "home");
  EXPECT_EQ(log.shown["home"], 1);
  // This strong reference keeps the view object readable after the scene is destroyed, for the
  // checks on removed() and parent() below.
  auto homeView = log.views["home"].lock();
  ASSERT_TRUE(homeView);
  eng::gotoScene("gallery", {eng::SceneEffect::CrossFade, 200, {{"car", 3}}});
  EXPECT_EQ(log.params["gallery"], (nlohmann::json{{"car", 3}}));
  EXPECT_EQ(eng::currentSceneName(), "gallery");
  EXPECT_EQ(log.destroyed["home"], 0);  // still fading out
  frames(6);                            // 100 ms: half way
  auto galleryView = log.views["gallery"].lock();
  EXPECT_NEAR(homeView->alpha, 0.5, 1e-6);
  EXPECT_NEAR(galleryView->alpha, 0.5, 1e-6);
  frames(6);
  EXPECT_EQ(log.destroyed["home"], 1);
  EXPECT_TRUE(homeView->removed());
  EXPECT_EQ(homeView->parent(), nullptr);
  EXPECT_EQ(galleryView->alpha, 1);
  EXPECT_EQ(log.shown["gallery"], 1);
  // With no effect given the change is complete when the call returns, so the gallery is already
  // destroyed without a frame being run.
  eng::gotoScene("home");  // every visit builds the screen afresh
  EXPECT_EQ(log.created["home"], 2);
  EXPECT_EQ(log.destroyed["gallery"], 1);
}

// Fade splits its time in two halves. Of 400 ms, the old scene fades out over the first 200 and
// the new one fades in over the last 200. At 100 ms the old alpha is 1 - 100/200 = 0.5; at 300 ms
// the new one is (300 - 200)/200 = 0.5.
TEST_F(SceneTest, FadeTakesTheOldSceneOutBeforeTheNewOneComesIn) {
  eng::gotoScene("home");
  auto home = log.views["home"].lock();
  eng::gotoScene("gallery", {eng::SceneEffect::Fade, 400, nullptr});
  auto gallery = log.views["gallery"].lock();
  frames(6);  // 100 of 400 ms
  EXPECT_NEAR(home->alpha, 0.5, 1e-6);
  EXPECT_EQ(gallery->alpha, 0);
  frames(12);  // 300 ms
  EXPECT_NEAR(gallery->alpha, 0.5, 1e-6);
}

TEST_F(SceneTest, SlidesMoveTheNewSceneInFromTheirSide) {
  eng::gotoScene("home");
  eng::gotoScene("gallery", {eng::SceneEffect::SlideLeft, 100, nullptr});
  // Three frames are 50 of the 100 ms. The new view has come half way from one screen width to the
  // right, and the old one has gone half a width to the left.
  frames(3);
  EXPECT_NEAR(log.views["gallery"].lock()->x, eng::metrics().realW / 2, 1e-6);
  EXPECT_NEAR(log.views["home"].lock()->x, -eng::metrics().realW / 2, 1e-6);
  // Ends the first slide, so that the second starts from a settled scene. SlideRight brings the
  // new view in from the left, hence the negative x.
  frames(3);
  eng::gotoScene("home", {eng::SceneEffect::SlideRight, 100, nullptr});
  frames(3);
  EXPECT_NEAR(log.views["home"].lock()->x, -eng::metrics().realW / 2, 1e-6);
}

TEST_F(SceneTest, TouchesAreIgnoredWhileTheSceneChanges) {
  int touches = 0;
  auto overlay = eng::newRect(240, 160, 480, 320, &eng::stage());  // above the scene layer
  overlay->addTouchListener([&](const eng::TouchEvent&) { return ++touches, true; });
  eng::gotoScene("home", {eng::SceneEffect::CrossFade, 200, nullptr});
  eng::injectTouch(eng::Phase::Began, 0, 240, 160);
  EXPECT_EQ(touches, 0);
  // Thirteen frames are about 217 ms, just past the 200 ms effect. The same touch id can then
  // begin again, as its first began was not delivered.
  frames(13);
  eng::injectTouch(eng::Phase::Began, 0, 240, 160);
  EXPECT_EQ(touches, 1);
  // The scene's view went into the scene layer, which stays under the overlay.
  auto hits = eng::hitTest(eng::stage(), {240, 160});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front(), overlay.get());
}

TEST_F(SceneTest, RemoveSceneDiscardsTheCurrentOne) {
  eng::gotoScene("home");
  auto view = log.views["home"].lock();
  eng::removeScene("home");
  EXPECT_EQ(log.destroyed["home"], 1);
  EXPECT_TRUE(view->removed());
  EXPECT_EQ(eng::currentScene(), nullptr);
  // Scene names are the game's own: asking for one never registered is a bug, and changes nothing.
  int failed = 0;
  // Counts the failed assertion in place of the usual handling, and the previous handler is put
  // back right after the call. Where assertions are compiled out the count stays 0, but the scene
  // must be unchanged all the same.
  eng::AssertHandler old =
      eng::setAssertHandler([&](const std::string&, const char*, int) { ++failed; });
  eng::gotoScene("nowhere");
  eng::setAssertHandler(std::move(old));
  EXPECT_EQ(failed, eng::kAssertionsOn ? 1 : 0);
  EXPECT_EQ(eng::currentSceneName(), "");
}

// A plain TEST, because tracing has to be switched on in the options given to init. It therefore
// starts and shuts down the engine itself.
TEST(SceneTrace, EverySceneChangeIsTracedInOrderWithConsoleLines) {
  eng::RunOptions o;
  o.headless = true;
  o.softwareRenderer = true;
  o.trace = true;
  ASSERT_TRUE(eng::init(o));
  Log log;
  eng::registerScene("home", [&] { return std::make_unique<Screen>("home", log); });
  std::string out;
  eng::setPrintSink([&out](const std::string& line) { out += line + "\n"; });
  eng::print("before");
  eng::gotoScene("home");
  // Going to the scene already shown counts as a change and is traced again. No frame runs
  // afterwards, so the line does not depend on the fade being played out.
  eng::gotoScene("home", {eng::SceneEffect::Fade, 100, nullptr});
  eng::shutdown();
  EXPECT_EQ(out, "before\nscene: home\nscene: home\n");
}

// The relay screen calls gotoScene from its own create, while the outer gotoScene is still at
// work. The second round moves on to "home", the very scene being left, so a new home must replace
// the old one.
TEST_F(SceneTest, SceneThatMovesOnWhileBeingBuiltLeavesNothingBehind) {
  for (std::string next : {"gallery", "home"}) {
    SCOPED_TRACE("on to " + next);
    eng::registerScene("relay", [next] {
      struct Relay : eng::Scene {
        std::string next;
        void create(const nlohmann::json&) override { eng::gotoScene(next); }
      };
      auto relay = std::make_unique<Relay>();
      relay->next = next;
      return relay;
    });
    eng::gotoScene("home");
    auto home = log.views["home"].lock();
    // The log keeps counting over both rounds, so the check below is made against this starting
    // value.
    int homesDestroyed = log.destroyed["home"];
    eng::gotoScene("relay", {eng::SceneEffect::CrossFade, 100, nullptr});
    frames(10);
    EXPECT_EQ(eng::currentSceneName(), next);
    EXPECT_EQ(log.destroyed["home"], homesDestroyed + 1);
    EXPECT_TRUE(home->removed());
    // The stage's first child is the scene layer. One child in it means that neither the relay's
    // view nor the old home's stayed behind.
    const auto& layer = static_cast<eng::Group&>(*eng::stage().at(0));
    ASSERT_EQ(layer.numChildren(), 1u);
    EXPECT_EQ(layer.at(0)->name, next);
  }
}

TEST_F(SceneTest, FocusedTouchStillEndsWhileTheSceneChanges) {
  auto knob = eng::newRect(240, 160, 40, 40, &eng::stage());
  std::vector<eng::Phase> got;
  knob->addTouchListener([&](const eng::TouchEvent& e) {
    got.push_back(e.phase);
    // Focus ties this touch to the knob before the change starts. That is why its move and end
    // still arrive, while a touch that begins during a change is dropped.
    if (e.phase == eng::Phase::Began) eng::setFocus(e.target, e.id);
    return true;
  });
  eng::injectTouch(eng::Phase::Began, 1, 240, 160);
  eng::gotoScene("home", {eng::SceneEffect::CrossFade, 200, nullptr});
  eng::injectTouch(eng::Phase::Moved, 1, 250, 160);
  eng::injectTouch(eng::Phase::Ended, 1, 250, 160);
  EXPECT_EQ(got,
            (std::vector<eng::Phase>{eng::Phase::Began, eng::Phase::Moved, eng::Phase::Ended}));
  // The listener never clears the focus, so the end of the touch must have done it.
  EXPECT_EQ(eng::focusOf(1), nullptr);
}

namespace {

// A screen that adds one listener of every kind and a repeating timer, and removes none.
class Careless : public eng::Scene {
 public:
  Careless(std::map<std::string, int>& calls, eng::ObjectPtr bumper)
      : calls_(calls), bumper_(std::move(bumper)) {}
  void create(const nlohmann::json&) override {
    // Makes a callback that counts under the given name. It reaches the map through this screen,
    // so it relies on being dropped along with the screen.
    auto count = [this](const char* what) { return [this, what] { ++calls_[what]; }; };
    eng::addEnterFrame([c = count("enterFrame")](double) { c(); });
    eng::addLateFrame([c = count("lateFrame")](double) { c(); });
    eng::addKeyListener([c = count("key")](const eng::KeyEvent&) { return c(), false; });
    eng::addSystemListener([c = count("system")](eng::SystemEvent) { c(); });
    eng::addGlobalTouchListener(
        [c = count("touch")](const eng::TouchEvent&) { return c(), false; });
    eng::addCollisionListener(*bumper_,
                              [c = count("collision")](const eng::CollisionEvent&) { c(); });
    eng::addGlobalCollisionListener(
        [c = count("globalCollision")](const eng::CollisionEvent&) { c(); });
    eng::performWithDelay(
        10,
        [this, count, c = count("timer")](const eng::TimerEvent&) {
          c();
          if (!leave) return;
          // Moves on from inside its own timer, then registers more: they go with this screen.
          eng::gotoScene("home");
          // The current scene is already home here, yet these must not pass to it: what a callback
          // registers belongs to the screen that owns the callback. The test expects
          // "afterLeaving" to stay at 0.
          eng::addEnterFrame([more = count("afterLeaving")](double) { more(); });
          eng::performWithDelay(10,
                                [more = count("afterLeaving")](const eng::TimerEvent&) { more(); });
        },
        0);
  }
  // Set by the test from outside, and read at the timer's next firing.
  bool leave = false;

 private:
  std::map<std::string, int>& calls_;
  eng::ObjectPtr bumper_;
};

}  // namespace

TEST_F(SceneTest, ListenersAndTimersGoWithTheSceneThatAddedThem) {
  struct Case {
    const char* how;
    std::function<void()> leave;
    bool fromItsOwnTimer = false;
  } cases[] = {
      {"gotoScene", [] { eng::gotoScene("home"); }},
      {"gotoScene with an effect",
       [] {
         eng::gotoScene("home", {eng::SceneEffect::Fade, 100, {}});
       }},
      {"removeScene", [] { eng::removeScene("careless"); }},
      {"its own timer", [] {}, true},
  };
  for (const auto& c : cases) {
    std::map<std::string, int> calls;
    eng::setDrawingEnabled(false);
    eng::physics::start();
    // The bumper outlives the screen, so only the screen's going can silence its listener.
    auto floor = eng::newRect(240, 300, 480, 20, &eng::stage());
    eng::addBody(*floor, eng::BodyType::Static);
    // Centred on y 260 with its bottom at 270, the bumper has 20 units to fall to the floor's top
    // at 290. It comes to rest near y 280, which the later check for more than 270 relies on.
    auto bumper = eng::newRect(240, 260, 20, 20, &eng::stage());
    eng::addBody(*bumper, eng::BodyType::Dynamic);
    // Points into a screen owned by the scene manager, so it may be used only until that screen is
    // left.
    Careless* screen = nullptr;
    eng::registerScene("careless", [&] {
      auto s = std::make_unique<Careless>(calls, bumper);
      screen = s.get();
      return s;
    });
    int kept = 0;
    // The control: a listener owned by the run must go on counting after the screen has gone,
    // which shows that frames are still being dispatched.
    eng::ownedByRun([&] { eng::addEnterFrame([&](double) { ++kept; }); });
    eng::gotoScene("careless");
    // Sets off the key, system and touch lists by hand. The three frames, 50 ms, serve the frame
    // lists and give the 10 ms timer time to fire.
    auto poke = [&] {
      eng::sendKey("a");
      eng::sendSystemEvent(eng::SystemEvent::Suspend);
      eng::injectTouch(eng::Phase::Began, 3, 5, 5);
      eng::injectTouch(eng::Phase::Ended, 3, 5, 5);
      frames(3);
    };
    poke();
    // The two collision kinds are left out, as the bumper is not expected to have landed after
    // three frames.
    for (const char* kind : {"enterFrame", "lateFrame", "key", "system", "touch", "timer"})
      EXPECT_GT(calls[kind], 0) << c.how << ": " << kind;
    if (c.fromItsOwnTimer) screen->leave = true;
    c.leave();
    frames(10);  // past any effect
    auto before = calls;
    int keptBefore = kept;
    poke();
    frames(40);
    EXPECT_GT(bumper->y, 270) << c.how << ": the bumper has landed on the floor";
    // Must come before the next check, whose lookup may insert an "afterLeaving" entry with 0 and
    // so make the two maps differ.
    EXPECT_EQ(calls, before) << c.how;
    EXPECT_EQ(calls["afterLeaving"], 0) << c.how;
    EXPECT_GT(kept, keptBefore) << c.how << ": the run's own listener stays";
    eng::removeScene("home");
    floor->removeSelf();
    bumper->removeSelf();
    // Gives each case a fresh engine while the locals that the callbacks refer to are still in
    // scope. A fatal failure inside a called function returns only from that function, so the
    // wrapper is needed to stop the test here.
    ASSERT_NO_FATAL_FAILURE(TearDown());
    ASSERT_NO_FATAL_FAILURE(SetUp());
  }
}
