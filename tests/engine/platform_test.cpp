// Desktop events: mouse and fingers become touches in content units, keys, closing and minimising.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/runtime/events.h"
#include "engine_fixture.h"

// Pushes raw SDL events and records the touches that come out. Pushed events only wait in SDL's
// queue, so nothing appears in seen until a test runs a frame. The window size is set in the
// constructor because googletest builds the fixture before it calls SetUp.
class PlatformTest : public EngineTest {
 protected:
  PlatformTest() {
    windowW = 1280;  // 16:9: scale 2.25, content starts 100 px from the left
    windowH = 720;
  }
  // Takes a copy, so the caller can go on changing its own event. SDL_PushEvent gives 1 only when
  // the event was queued; 0 means a filter dropped it.
  void push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  struct Seen {
    int id;
    eng::Phase phase;
    double x, y;
  };
  std::vector<Seen> seen;
  void SetUp() override {
    EngineTest::SetUp();
    eng::addGlobalTouchListener([this](const eng::TouchEvent& e) {
      seen.push_back({e.id, e.phase, e.x, e.y});
      // False leaves the touch unconsumed, so recording it does not stop it for others.
      return false;
    });
  }
};

TEST_F(PlatformTest, MouseIsTouchZeroInContentUnits) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100 + 225;  // content x 100
  e.button.y = 45;         // content y 20
  push(e);
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = 100;  // content x 0
  // 720 / 2.25 = 320, the lower edge of the content.
  e.motion.y = 720;
  push(e);
  e = {};
  e.type = SDL_MOUSEMOTION;  // no button held: not a touch
  e.motion.x = 500;
  push(e);
  frames(1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].id, 0);
  EXPECT_EQ(seen[0].phase, eng::Phase::Began);
  EXPECT_NEAR(seen[0].x, 100, 1e-9);
  EXPECT_NEAR(seen[0].y, 20, 1e-9);
  EXPECT_EQ(seen[1].phase, eng::Phase::Moved);
  EXPECT_NEAR(seen[1].x, 0, 1e-9);
  EXPECT_NEAR(seen[1].y, 320, 1e-9);
}

// SDL gives finger positions as a share of the window: 0.5 of 1280 is pixel 640, and (640 - 100) /
// 2.25 = 240. Touch ids start at 1 here, since 0 is the mouse, and do not depend on SDL's own
// finger numbers.
TEST_F(PlatformTest, EachFingerHasItsOwnTouch) {
  auto finger = [&](Uint32 type, SDL_FingerID f, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = f;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  };
  finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 12, 0.0f, 1.0f);
  finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);  // takes the id the first finger gave back
  frames(1);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].id, 1);
  EXPECT_NEAR(seen[0].x, 240, 1e-4);
  EXPECT_NEAR(seen[0].y, 160, 1e-4);
  EXPECT_EQ(seen[1].id, 2);
  // The window's left edge lies outside the 480-wide content, at -100 / 2.25 = -44.4, and is
  // reported as it is, not pulled to 0.
  EXPECT_NEAR(seen[1].x, eng::metrics().L, 1e-4);
  EXPECT_NEAR(seen[1].y, 320, 1e-4);
  EXPECT_EQ(seen[2].id, 1);
  EXPECT_EQ(seen[2].phase, eng::Phase::Ended);
  // Id 2 is still down, so the new finger must get 1 and not 3.
  EXPECT_EQ(seen[3].id, 1);
}

TEST_F(PlatformTest, EscapeIsBackAndWindowEventsAreLifecycle) {
  std::vector<std::string> keys;
  eng::addKeyListener([&](const eng::KeyEvent& k) {
    if (k.down) keys.push_back(k.keyName);
    return false;
  });
  std::vector<eng::SystemEvent> life;
  eng::addSystemListener([&](eng::SystemEvent s) { life.push_back(s); });
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  push(e);
  e.key.keysym.sym = SDLK_a;
  push(e);
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(SDL_GetWindowFromID(1));
  // Minimised comes twice but only one Suspend is expected, so listeners see a change of state,
  // not each window event.
  for (Uint8 w : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
    e.window.event = w;
    push(e);
  }
  e = {};
  e.type = SDL_QUIT;
  push(e);
  frames(1);
  EXPECT_EQ(keys, (std::vector<std::string>{"back", "a"}));
  EXPECT_EQ(life,
            (std::vector<eng::SystemEvent>{eng::SystemEvent::Suspend, eng::SystemEvent::Resume,
                                           eng::SystemEvent::Exit}));
}

TEST_F(PlatformTest, ResizingTheWindowRefitsTheContent) {
  SDL_Window* w = SDL_GetWindowFromID(1);
  ASSERT_NE(w, nullptr);
  // The window really changes size and the pushed event carries the same numbers, so both sources
  // agree.
  SDL_SetWindowSize(w, 1024, 768);  // 4:3: scale 32/15, content starts 128/3 px from the top
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(w);
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 1024;
  e.window.data2 = 768;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  // The click is queued behind the resize in the same frame, so it must already use the new fit:
  // 512 / (32/15) = 240 and (128 - 128/3) / (32/15) = 40. The old fit would give about (183, 57).
  e.button.x = 512;
  e.button.y = 128;  // content y 40
  push(e);
  frames(1);
  EXPECT_NEAR(eng::metrics().L, 0, 1e-9);
  EXPECT_NEAR(eng::metrics().Ceiling, -20, 1e-9);
  EXPECT_NEAR(eng::metrics().realH, 360, 1e-9);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].x, 240, 1e-9);
  EXPECT_NEAR(seen[0].y, 40, 1e-9);
}

// Each case needs its own platform name at init, so the test starts and stops the engine itself
// instead of using the fixture.
TEST(BackKey, NobodyConsumingItLeavesTheAppOnlyOnAndroid) {
  struct Case {
    const char* platform;
    bool consume, leaves;
  };
  for (const Case& c :
       {Case{"Android", false, true}, Case{"Android", true, false}, Case{"", false, false}}) {
    SCOPED_TRACE(std::string(c.platform) + (c.consume ? " consumed" : " passed on"));
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.platformName = c.platform;
    // Ends the run in the cases where back does not leave the app, which makes 10 frames the sign
    // of staying and 1 the sign of leaving.
    o.maxFrames = 10;
    ASSERT_TRUE(eng::init(o));
    int exits = 0;
    eng::addSystemListener([&](eng::SystemEvent s) { exits += s == eng::SystemEvent::Exit; });
    eng::addKeyListener([&](const eng::KeyEvent& k) { return c.consume && k.keyName == "back"; });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    // Queued after init and before run, so the first frame finds both the press and the release.
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    EXPECT_EQ(eng::run(nullptr), 0);
    // Has to be read before shutdown.
    uint64_t ran = eng::frameNumber();
    eng::shutdown();
    EXPECT_EQ(exits, c.leaves ? 1 : 0);
    EXPECT_EQ(ran, c.leaves ? 1u : 10u);
  }
}
