// Loops end with a short fade rather than a cut, which clicks: the drive sound when the drive is
// let go, the menu music when a course is chosen.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/scene/helper/sound_ids.h"
#include "game/scene/helper/sound_list.h"
#include "menu_fixture.h"
#include "scenario.h"

namespace {

// The channel the sound last started on while it still sounds; 0 otherwise.
int sounding(int id) {
  if (!mySoundLoader) return 0;
  const std::optional<int> ch = mySoundLoader->findTargetChannel(id);
  return ch && eng::audio::isChannelActive(*ch) ? *ch : 0;
}

}  // namespace

TEST(SoundFades, LettingGoOfTheDriveFadesItsSoundOutWithinEightyMs) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 1);
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  eng::gotoScene("scene.playing", {eng::SceneEffect::None, 0, {{"roadID", 1}, {"trainID", 1}}});
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  game.wait(500);
  ASSERT_TRUE(game.run("key right down\nwait 600"));
  const int ch = sounding(sound_id::kDrive);
  ASSERT_GT(ch, 0) << "the drive sounds while held";
  ASSERT_TRUE(game.run("key right up"));
  EXPECT_TRUE(eng::audio::isChannelActive(ch)) << "not cut at once";
  EXPECT_TRUE(eng::audio::channelInfo(ch).fadingOut);
  game.wait(80);
  EXPECT_EQ(sounding(sound_id::kDrive), 0) << "gone once the fade is over";

  // Driving again during a fade starts the sound again rather than letting it die.
  ASSERT_TRUE(game.run("key right down\nwait 300\nkey right up\nkey right down\nwait 200"));
  const int again = sounding(sound_id::kDrive);
  ASSERT_GT(again, 0);
  EXPECT_FALSE(eng::audio::channelInfo(again).fadingOut);
}

TEST(SoundFades, ChoosingACourseFadesTheMenuMusicOut) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 1);
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  game.wait(300);
  eng::gotoScene("scene.level", {eng::SceneEffect::None, 0, {{"trainID", 1}}});
  ASSERT_TRUE(game.waitForScene("scene.level"));
  game.wait(300);
  ASSERT_TRUE(eng::audio::isChannelPlaying(eng::audio::kMusicChannel));
  ASSERT_TRUE(game.tap("level_cell1"));
  EXPECT_TRUE(eng::audio::channelInfo(eng::audio::kMusicChannel).fadingOut);
  EXPECT_TRUE(eng::audio::isChannelActive(eng::audio::kMusicChannel)) << "not cut at once";
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  game.wait(1500);
  EXPECT_TRUE(eng::audio::isChannelPlaying(eng::audio::kMusicChannel)) << "the course's music";
  EXPECT_FALSE(eng::audio::channelInfo(eng::audio::kMusicChannel).fadingOut);
}
