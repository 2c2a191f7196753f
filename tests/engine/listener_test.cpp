// Every dispatch list of the engine skips a listener that an earlier one of the same dispatch
// ended.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/input/touch.h"
#include "engine/physics/physics.h"
#include "engine/runtime/events.h"
#include "engine/runtime/internal.h"  // Required for: sendKey, sendSystemEvent
#include "engine/scene/scene.h"
#include "engine_fixture.h"

namespace {

// One dispatch list: how a listener joins it, and how one dispatch is set off.
struct ListKind {
  const char* name;
  // Wraps a plain callback in the listener type of this list, adds it, and hands back the
  // subscription that can cancel it.
  std::function<eng::Subscription(std::function<void()>)> add;
  std::function<void()> dispatch;
};

class ListenerTest : public EngineTest {
 protected:
  // Physics is started and then paused, so the collision lists are set off by the explicit steps
  // in land() and not by the frames the other kinds run.
  void SetUp() override {
    EngineTest::SetUp();
    eng::setDrawingEnabled(false);
    eng::physics::setGravity(0, 9.8);
    eng::physics::start();
    eng::physics::pause();
    floor_ = eng::newRect(240, 300, 480, 20, &eng::stage());
    eng::addBody(*floor_, eng::BodyType::Static);
  }

  // A box dropped onto the floor: its landing is one dispatch of the collision lists.
  void land() {
    // The box is centred on y 270 and 20 high, so its bottom is at 280, ten units above the
    // floor's top at 290. Sixty steps give it one second to fall.
    auto box = eng::newRect(240, 270, 20, 20, &eng::stage());
    eng::addBody(*box, eng::BodyType::Dynamic);
    for (int i = 0; i < 60; ++i) eng::physics::step(1.0 / 60);
    // The next landing drops its box at the same place, so this one must be gone first.
    box->removeSelf();
  }

  std::vector<ListKind> kinds() {
    auto onVoid = [](std::function<void()> f) { return [f](auto&&...) { f(); }; };
    // The callback runs first, then false leaves the event unclaimed. A later listener's silence
    // therefore can't be put down to the earlier one having taken the event.
    auto onBool = [](std::function<void()> f) { return [f](auto&&...) { return f(), false; }; };
    return {
        {"enter-frame", [=, this](auto f) { return eng::addEnterFrame(onVoid(f)); },
         [this] { frames(1); }},
        {"late-frame", [=, this](auto f) { return eng::addLateFrame(onVoid(f)); },
         [this] { frames(1); }},
        {"key", [=, this](auto f) { return eng::addKeyListener(onBool(f)); },
         [] { eng::sendKey("a"); }},
        {"system", [=, this](auto f) { return eng::addSystemListener(onVoid(f)); },
         [] { eng::sendSystemEvent(eng::SystemEvent::Suspend); }},
        {"global touch", [=, this](auto f) { return eng::addGlobalTouchListener(onBool(f)); },
         [] {
           eng::injectTouch(eng::Phase::Began, 5, 10, 10);
           eng::injectTouch(eng::Phase::Ended, 5, 10, 10);
         }},
        {"collision", [=, this](auto f) { return eng::addCollisionListener(*floor_, onVoid(f)); },
         [this] { land(); }},
        {"global collision",
         [=, this](auto f) { return eng::addGlobalCollisionListener(onVoid(f)); },
         [this] { land(); }},
    };
  }

  eng::ObjectPtr floor_;
};

// A screen that adds one listener to a list and counts its calls.
class Listening : public eng::Scene {
 public:
  Listening(const ListKind& kind, int& calls) : kind_(kind), calls_(calls) {}
  void create(const nlohmann::json&) override {
    // Binds to the counter itself and not to the screen, so the callback holds no pointer to the
    // screen.
    kind_.add([&calls = calls_] { ++calls; });
  }

 private:
  const ListKind& kind_;
  int& calls_;
};

TEST_F(ListenerTest, AListenerCancelledByAnEarlierOneOfTheSameDispatchIsNotCalled) {
  for (const ListKind& kind : kinds()) {
    int firstCalls = 0, laterCalls = 0;
    // Declared before the first listener, which captures it by reference, but filled in only after
    // that one is added. The cancelling listener thus stands earlier in the list.
    eng::Subscription later;
    eng::Subscription first = kind.add([&] {
      ++firstCalls;
      later.cancel();
    });
    later = kind.add([&] { ++laterCalls; });
    kind.dispatch();
    // Greater than zero and not exactly one, since one dispatch may hold several events: the
    // global touch kind sends a began and an ended.
    EXPECT_GT(firstCalls, 0) << kind.name;
    EXPECT_EQ(laterCalls, 0) << kind.name;
    EXPECT_FALSE(later.active()) << kind.name;
    first.cancel();

    // Without the cancel the same two listeners are both called.
    int both = 0;
    eng::Subscription a = kind.add([&] { ++both; }), b = kind.add([&] { ++both; });
    kind.dispatch();
    EXPECT_GE(both, 2) << kind.name;
    // Both callbacks refer to a counter of this round, so they must end before the next kind is
    // tried.
    a.cancel();
    b.cancel();
  }
}

TEST_F(ListenerTest, AScreensListenerIsNotCalledOnceAnEarlierListenerRemovedTheScreen) {
  for (const ListKind& kind : kinds()) {
    int screenCalls = 0, leaverCalls = 0;
    eng::registerScene("listening", [&] { return std::make_unique<Listening>(kind, screenCalls); });
    eng::Subscription leaver;
    // Owned by the run, the leaver does not belong to a scene and survives the change to the
    // screen. It is added before the screen's listener, so it is called first.
    eng::ownedByRun([&] {
      leaver = kind.add([&] {
        ++leaverCalls;
        eng::removeScene("listening");
      });
    });
    eng::gotoScene("listening");
    // Without this check a screen that never came up would also give zero calls and pass.
    ASSERT_EQ(eng::currentSceneName(), "listening") << kind.name;
    kind.dispatch();
    EXPECT_GT(leaverCalls, 0) << kind.name;
    EXPECT_EQ(screenCalls, 0) << kind.name;
    leaver.cancel();
  }
}

TEST_F(ListenerTest, AnObjectsTouchListenerRemovedByAnEarlierOneIsNotCalled) {
  auto pad = eng::newRect(240, 160, 100, 100, &eng::stage());
  int laterCalls = 0;
  int later = 0;
  pad->addTouchListener([&](const eng::TouchEvent&) {
    pad->removeTouchListener(later);
    return false;
  });
  later = pad->addTouchListener([&](const eng::TouchEvent&) { return ++laterCalls, false; });
  eng::injectTouch(eng::Phase::Began, 1, 240, 160);
  eng::injectTouch(eng::Phase::Ended, 1, 240, 160);
  // Had the removal taken effect only after the dispatch, the began event would still have reached
  // the second listener and the count would be 1.
  EXPECT_EQ(laterCalls, 0);
}

}  // namespace
