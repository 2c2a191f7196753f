// Controller buttons and stick directions arrive as keys, with a dead band so a trembling stick
// does not chatter.
#include "engine/input/gamepad.h"

#include <string>
#include <vector>

#include "engine/runtime/events.h"
#include "engine_fixture.h"

namespace {

// Keeps each key event that reaches the listener as one string, "+" for down or "-" for up before
// the key name, so a single vector shows presses, releases and their order.
class GamepadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::addKeyListener([this](const eng::KeyEvent& k) {
      seen.push_back((k.down ? "+" : "-") + k.keyName);
      return true;
    });
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    ev.cbutton.which = 7;
    ev.cbutton.button = static_cast<Uint8>(b);
    EXPECT_TRUE(eng::handleGamepadEvent(ev));
  }
  void axis(SDL_GameControllerAxis a, Sint16 value, SDL_JoystickID pad = 7) {
    SDL_Event ev{};
    ev.type = SDL_CONTROLLERAXISMOTION;
    ev.caxis.which = pad;
    ev.caxis.axis = static_cast<Uint8>(a);
    ev.caxis.value = value;
    // True is expected even for a move that presses nothing, such as 12000 from rest: the result
    // tells that the event was a controller's, not that a key changed.
    EXPECT_TRUE(eng::handleGamepadEvent(ev));
  }
  std::vector<std::string> seen;
};

TEST_F(GamepadTest, ButtonsAreKeys) {
  button(SDL_CONTROLLER_BUTTON_A, true);
  button(SDL_CONTROLLER_BUTTON_A, false);
  button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_EQ(seen, (std::vector<std::string>{"+pad a", "-pad a", "+pad start"}));
}

TEST_F(GamepadTest, StickDirectionsPressPastHalfWayAndLetGoBelowAThird) {
  axis(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // not yet
  axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  axis(SDL_CONTROLLER_AXIS_LEFTX, 14000);  // still held inside the band
  // One event crosses the centre, and the held direction has to be let go before the opposite one
  // is pressed.
  axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  // A trigger moves one way only, so its key name carries no sign.
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  EXPECT_EQ(seen, (std::vector<std::string>{"+pad leftx+", "-pad leftx+", "+pad leftx-",
                                            "-pad leftx-", "+pad righttrigger"}));
}

TEST_F(GamepadTest, AnUnpluggedControllerLetsGoOfWhatItHeld) {
  axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 9);
  SDL_Event ev{};
  ev.type = SDL_CONTROLLERDEVICEREMOVED;
  // The removal names pad 9, the one whose trigger is held, and the release must come without any
  // axis event.
  ev.cdevice.which = 9;
  EXPECT_TRUE(eng::handleGamepadEvent(ev));
  EXPECT_EQ(seen, (std::vector<std::string>{"+pad lefttrigger", "-pad lefttrigger"}));
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  EXPECT_FALSE(eng::handleGamepadEvent(other));
}

}  // namespace
