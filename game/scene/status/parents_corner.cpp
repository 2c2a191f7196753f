// The corner changes the settings only through changeSetting, so each switch is stored the moment
// it is pressed, and every sound that starts afterwards follows it.
#include "game/scene/status/parents_corner.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/data/parents_site.h"
#include "game/scene/data/settings.h"
#include "game/scene/helper/menu_parts.h"
#include "game/scene/helper/sound_ids.h"
#include "game/scene/helper/sound_list.h"

namespace {

// Builds a settings panel over the current screen and keeps its pictures in step with the stored
// settings. A press on a music, sound or volume button calls one of the free functions below,
// which changes the setting; then `show` reads the settings again and chooses which pictures are
// visible, so the panel holds no copy that could drift. `ask` swaps the last row with a second
// question before the stars are wiped. The button callbacks reach the corner through a weak
// pointer, because the corner owns the buttons.
constexpr const char* kFont = "fonts/rounded_bold.ttf";
// The menu music stops over this long rather than at once, which would click.
constexpr double kMusicFadeMs = 60;

// The resting and pressed pictures are the same, so shrinking to 0.9 is the only sign of a press.
// The work waits for the release.
ButtonPtr button(const std::string& key, eng::Group& into, double x, double y,
                 std::function<void()> onRelease) {
  ButtonOptions o;
  o.default_ = key;
  o.over = key;
  o.overScale = 0.9;
  o.onEvent = [onRelease = std::move(onRelease)](const ButtonEvent& e) {
    if (e.phase == ButtonPhase::Release) onRelease();
    return true;
  };
  ButtonPtr b = newButton(o);
  b->name = key;
  b->x = x;
  b->y = y;
  into.insert(b);
  return b;
}

// With the anchor at 0, x is the left edge of the text, so rows of different length line up on the
// left.
eng::ObjectPtr label(const std::string& text, eng::Group& into, double x, double y) {
  auto t = eng::newText(text, x, y, kFont, 15, &into);
  t->anchorX = 0;
  t->setFillColor(1, 0.96f, 0.86f);
  return t;
}

// Rounds the stored volume to the nearest step: 0.5 gives 2.5, which rounds to 3. A volume of 0
// still counts as step 1.
int volumeStep() {
  return std::clamp(int(std::lround(soundVolume() * kVolumeSteps)), 1, kVolumeSteps);
}

}  // namespace

void setMusic(bool on) {
  changeSetting("isMusic", on);
  if (on) {
    // Only an idle music channel is started, so a call while the song plays does not begin it
    // again.
    if (mySoundLoader && !eng::audio::isChannelPlaying(eng::audio::kMusicChannel))
      mySoundLoader->play(sound_id::kMenuMusic, {{"loops", -1}, {"fadein", 500}, {"channel", 1}});
  } else {
    eng::audio::fadeOut(eng::audio::kMusicChannel, kMusicFadeMs);
  }
}

void setSoundEffects(bool on) { changeSetting("soundEffects", on); }

// Counts in whole steps and converts back, so rounding errors cannot pile up: 0.6 is step 3, one
// up is step 4, stored as 0.8. At either end the step stays put.
void stepVolume(int by) {
  const int step = std::clamp(volumeStep() + by, 1, kVolumeSteps);
  // The cast matters: with integer division, every step below 5 would be stored as 0.
  changeSetting("volume", double(step) / kVolumeSteps);
  applySoundVolume();
}

void startLevelsAgain() {
  level_stars = nlohmann::json::array();
  if (saveData) saveData->save("level_stars.data", level_stars);
  changeSetting("coursePage", 1);
}

// Clearing the whole struct makes `open` false, so a later `show` or `ask` returns before it
// touches a button.
void ParentsCorner::removeSelf() {
  if (group && !group->removed()) group->removeSelf();
  *this = {};
}

void ParentsCorner::show() {
  if (!open()) return;
  musicOnButton->isVisible = musicOn();
  musicOffButton->isVisible = !musicOnButton->isVisible;
  soundOnButton->isVisible = soundEffectsOn();
  soundOffButton->isVisible = !soundOnButton->isVisible;
  const int lit = volumeStep();
  for (int i = 0; i < static_cast<int>(volumeSteps.size()); ++i) {
    // The cast holds because only groups are put into `volumeSteps`. Child 0 is the lit picture
    // and child 1 the dim one, in the order they are inserted below.
    auto& step = static_cast<eng::Group&>(*volumeSteps[size_t(i)]);
    step.at(0)->isVisible = i < lit;
    step.at(1)->isVisible = i >= lit;
  }
}

void ParentsCorner::ask(bool asking) {
  if (!open()) return;
  restart->isVisible = restartLabel->isVisible = !asking;
  confirm->isVisible = asking;
}

// The caller must keep the returned pointer. Once it is dropped, the callbacks can no longer lock
// the corner, and presses would change settings without redrawing the panel.
ParentsCornerPtr createParentsCorner() {
  auto corner = std::make_shared<ParentsCorner>();
  eng::Scene* scene = eng::currentScene();
  eng::Group& host = scene && scene->view ? *scene->view : eng::stage();
  corner->group = eng::newGroup(&host);
  corner->group->name = "parentsCorner";
  auto dimmer = eng::newRect(centerX, centerY, realW, realH, corner->group.get());
  dimmer->name = "parents_dimmer";
  dimmer->setFillColor(0.2f, 0.2f, 0.2f, 0.5f);
  // Both listeners return true, so neither a touch nor a tap on the dimmer goes on to the screen
  // beneath.
  dimmer->addTouchListener([](const eng::TouchEvent&) { return true; });
  dimmer->addTapListener([](const eng::TouchEvent&) { return true; });

  corner->panel = eng::newGroup(corner->group.get());
  corner->panel->x = centerX;
  corner->panel->y = centerY;
  eng::Group& p = *corner->panel;
  eng::ObjectPtr board = menuPicture("parents_board", p);
  const eng::Box pb = board->localBounds();
  auto rowY = [&](int row) { return pb.yMin + 38 + row * 42; };
  const double left = pb.xMin + 26, right = pb.xMax - 46;

  std::weak_ptr<ParentsCorner> weak = corner;
  auto refresh = [weak] {
    if (auto c = weak.lock()) c->show();
  };
  ButtonPtr close = button("delete", p, pb.xMax - 12, pb.yMin + 12, [weak] {
    if (auto c = weak.lock()) c->removeSelf();
  });
  close->name = "parents_close";

  label("Music", p, left, rowY(0));
  // Each picture shows the present state, so pressing the "on" picture turns the music off.
  corner->musicOnButton = button("parents_music_on", p, right, rowY(0), [refresh] {
    setMusic(false);
    refresh();
  });
  corner->musicOffButton = button("parents_music_off", p, right, rowY(0), [refresh] {
    setMusic(true);
    refresh();
  });

  label("Sound effects", p, left, rowY(1));
  corner->soundOnButton = button("parents_sound_on", p, right, rowY(1), [refresh] {
    setSoundEffects(false);
    refresh();
  });
  corner->soundOffButton = button("parents_sound_off", p, right, rowY(1), [refresh] {
    setSoundEffects(true);
    // Played after the setting is on, so the tap is heard as a sample; before it, the sound would
    // still follow the old setting.
    if (mySoundLoader) mySoundLoader->play(sound_id::kTap);
    refresh();
  });

  label("Volume", p, left, rowY(2));
  // The five steps stand at right - 50, - 35, - 20, - 5 and + 10, with the down button at right -
  // 76 and the up button at right + 36.
  const double stepGap = 15, firstStep = right - 2 * stepGap - 20;
  button("parents_volume_down", p, firstStep - 26, rowY(2), [refresh] {
    stepVolume(-1);
    refresh();
  });
  for (int i = 0; i < kVolumeSteps; ++i) {
    eng::GroupPtr step = eng::newGroup(&p);
    step->name = "parents_volume_step" + std::to_string(i + 1);
    menuPicture("parents_volume_lit", *step);
    menuPicture("parents_volume_dim", *step);
    step->x = firstStep + i * stepGap;
    step->y = rowY(2);
    const double grow = 0.6 + 0.1 * i;  // quiet steps are short, loud ones tall
    step->yScale = grow;
    corner->volumeSteps.push_back(step);
  }
  button("parents_volume_up", p, firstStep + (kVolumeSteps - 1) * stepGap + 26, rowY(2), [refresh] {
    stepVolume(1);
    refresh();
  });

  label("Our web site", p, left, rowY(3));
  button("parents_web", p, right, rowY(3), [] { openParentsSite(); });

  corner->restartLabel = label("Start the levels again", p, left, rowY(4));
  corner->restart = button("parents_restart", p, right, rowY(4), [weak] {
    if (auto c = weak.lock()) c->ask(true);
  });
  corner->confirm = eng::newGroup(&p);
  corner->confirm->name = "parents_confirm";
  corner->confirm->isVisible = false;
  auto ask = eng::newText("Every star goes. Sure?", pb.xMin + 26, rowY(4), kFont, 13,
                          corner->confirm.get());
  ask->anchorX = 0;
  ask->setFillColor(1, 0.86f, 0.25f);
  button("parents_restart_yes", *corner->confirm, right - 44, rowY(4), [weak] {
    startLevelsAgain();
    if (auto c = weak.lock()) c->ask(false);
  });
  // This button lies exactly where the restart button was, so a second quick press on the same
  // spot cancels instead of wiping the stars.
  ButtonPtr no = button("delete", *corner->confirm, right, rowY(4), [weak] {
    if (auto c = weak.lock()) c->ask(false);
  });
  no->name = "parents_restart_no";

  // Must come last: `show` dereferences all four switch buttons and both pictures of each step.
  corner->show();
  return corner;
}
