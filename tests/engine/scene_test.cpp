// The scene manager: effects, destroy on leave, touches held off during a change.
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/input/touch.h"
#include "engine_fixture.h"

namespace {

struct Log {
  std::map<std::string, int> created, destroyed, shown;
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
  eng::gotoScene("home");  // every visit builds the screen afresh
  EXPECT_EQ(log.created["home"], 2);
  EXPECT_EQ(log.destroyed["gallery"], 1);
}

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
  frames(3);
  EXPECT_NEAR(log.views["gallery"].lock()->x, eng::metrics().realW / 2, 1e-6);
  EXPECT_NEAR(log.views["home"].lock()->x, -eng::metrics().realW / 2, 1e-6);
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
  eng::gotoScene("nowhere");
  EXPECT_EQ(eng::currentSceneName(), "");
}

TEST(SceneTrace, EverySceneChangeIsTracedInOrderWithConsoleLines) {
  eng::RunOptions o;
  o.headless = true;
  o.softwareRenderer = true;
  o.trace = true;
  ASSERT_TRUE(eng::init(o));
  Log log;
  eng::registerScene("home", [&] { return std::make_unique<Screen>("home", log); });
  ::testing::internal::CaptureStdout();
  eng::print("before");
  eng::gotoScene("home");
  eng::gotoScene("home", {eng::SceneEffect::Fade, 100, nullptr});
  std::string out = ::testing::internal::GetCapturedStdout();
  eng::shutdown();
  EXPECT_EQ(out, "before\nscene: home\nscene: home\n");
}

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
    int homesDestroyed = log.destroyed["home"];
    eng::gotoScene("relay", {eng::SceneEffect::CrossFade, 100, nullptr});
    frames(10);
    EXPECT_EQ(eng::currentSceneName(), next);
    EXPECT_EQ(log.destroyed["home"], homesDestroyed + 1);
    EXPECT_TRUE(home->removed());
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
    if (e.phase == eng::Phase::Began) eng::setFocus(e.target, e.id);
    return true;
  });
  eng::injectTouch(eng::Phase::Began, 1, 240, 160);
  eng::gotoScene("home", {eng::SceneEffect::CrossFade, 200, nullptr});
  eng::injectTouch(eng::Phase::Moved, 1, 250, 160);
  eng::injectTouch(eng::Phase::Ended, 1, 250, 160);
  EXPECT_EQ(got,
            (std::vector<eng::Phase>{eng::Phase::Began, eng::Phase::Moved, eng::Phase::Ended}));
  EXPECT_EQ(eng::focusOf(1), nullptr);
}
