// The parents' corner through real touches: each switch changes what plays, is stored the moment
// it is pressed (a kill right after keeps it), and holds after a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/display/display_object.h"
#include "engine/scene/scene.h"
#include "game/scene/helper/back_key.h"
#include "menu_fixture.h"
#include "scenario.h"

namespace {

// Home's parents' button, the sum keyed in, and the corner that opens.
::testing::AssertionResult openCorner(Scenario& game) {
  if (!game.tap("caution")) return ::testing::AssertionFailure() << "no parents' button";
  game.wait(50);
  eng::ObjectPtr panel = game.find("calc_panel");
  if (!panel) return ::testing::AssertionFailure() << "no gate";
  int sum = 0;
  for (const auto& c : panel->as<eng::Group>()->children())
    if (c->fields.contains("digit")) sum += c->fields["digit"].get<int>();
  for (char d : std::to_string(sum)) {
    if (!game.tap("calc_key" + std::string(1, d))) return ::testing::AssertionFailure();
    game.wait(30);
  }
  game.wait(200);
  if (!game.find("parentsCorner")) return ::testing::AssertionFailure() << "no corner";
  return ::testing::AssertionSuccess();
}

nlohmann::json stored(const Scenario& game) {
  return nlohmann::json::parse(game.readDoc("use.data"), nullptr, false);
}

bool shown(const Scenario& game, const std::string& name) {
  eng::ObjectPtr o = game.find(name);
  return o && isShown(*o);
}

// With GRUMBCAR_SHOT_DIR set the screenshots are kept there, for a person to look at.
void keepShot(const std::string& path) {
  const char* dir = std::getenv("GRUMBCAR_SHOT_DIR");
  if (!dir || path.empty()) return;
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(path,
                             std::filesystem::path(dir) / std::filesystem::path(path).filename(),
                             std::filesystem::copy_options::overwrite_existing);
}

// Channels other than the music's that sound now.
int effectsSounding() {
  int n = 0;
  for (int c = 2; c <= eng::audio::kChannels; ++c) n += eng::audio::isChannelActive(c);
  return n;
}

}  // namespace

TEST(ParentsCorner, EachSwitchChangesWhatPlaysIsStoredAtOnceAndHoldsAfterARestart) {
  Scenario::Options o = smallScreen();
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  game.wait(500);
  ASSERT_TRUE(eng::audio::isChannelPlaying(eng::audio::kMusicChannel));
  ASSERT_TRUE(openCorner(game));
  keepShot(game.shot("parents_corner.png"));
  EXPECT_TRUE(shown(game, "parents_music_on"));
  EXPECT_TRUE(shown(game, "parents_sound_on"));

  // Music off: the menu music fades out, and the setting is in the file before any exit.
  ASSERT_TRUE(game.tap("parents_music_on"));
  game.wait(200);
  EXPECT_FALSE(eng::audio::isChannelActive(eng::audio::kMusicChannel));
  EXPECT_EQ(stored(game)["isMusic"], false);
  EXPECT_TRUE(shown(game, "parents_music_off"));

  // Sound effects: with them on a button sounds as it is pressed; off, none does.
  game.wait(1000);
  ASSERT_TRUE(game.tap("parents_volume_up"));
  EXPECT_GT(effectsSounding(), 0);
  ASSERT_TRUE(game.tap("parents_sound_on"));
  EXPECT_EQ(stored(game)["soundEffects"], false);
  game.wait(1500);
  ASSERT_EQ(effectsSounding(), 0);
  ASSERT_TRUE(game.tap("parents_volume_up"));
  EXPECT_EQ(effectsSounding(), 0);

  // Volume: two steps down from full is three fifths, heard on every channel.
  ASSERT_TRUE(game.tap("parents_volume_down"));
  ASSERT_TRUE(game.tap("parents_volume_down"));
  EXPECT_DOUBLE_EQ(stored(game)["volume"].get<double>(), 0.6);
  EXPECT_DOUBLE_EQ(eng::audio::masterVolume(), 0.6);
  EXPECT_TRUE(shown(game, "parents_volume_step3"));
  game.finish();  // a kill: no exit event writes anything now

  Scenario::Options again = smallScreen();
  again.files["use.data"] = game.readDoc("use.data");
  Scenario second(again);
  ASSERT_TRUE(second.waitForScene("scene.home"));
  second.wait(500);
  EXPECT_FALSE(eng::audio::isChannelActive(eng::audio::kMusicChannel)) << "music stays off";
  EXPECT_DOUBLE_EQ(eng::audio::masterVolume(), 0.6);
  ASSERT_TRUE(openCorner(second));
  EXPECT_TRUE(shown(second, "parents_music_off"));
  EXPECT_TRUE(shown(second, "parents_sound_off"));
  // Music on again starts the menu music at once, at the stored volume.
  ASSERT_TRUE(second.tap("parents_music_off"));
  second.wait(100);
  EXPECT_TRUE(eng::audio::isChannelPlaying(eng::audio::kMusicChannel));
  EXPECT_EQ(stored(second)["isMusic"], true);
  const eng::audio::ChannelInfo music = eng::audio::channelInfo(eng::audio::kMusicChannel);
  EXPECT_NEAR(music.heardVolume, music.volume * 0.6, 1e-9);
}

TEST(ParentsCorner, TheDrivingScreensMusicButtonShowsAndChangesTheSameSetting) {
  Scenario::Options o = smallScreen();
  o.files["use.data"] = R"({"isMusic": false, "coursePage": 1, "saveCount": 0})";
  addCars(o.files, 1);
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  game.wait(300);
  EXPECT_FALSE(eng::audio::isChannelActive(eng::audio::kMusicChannel)) << "no menu music either";
  eng::gotoScene("scene.playing", {eng::SceneEffect::None, 0, {{"roadID", 1}, {"trainID", 1}}});
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  game.wait(1000);
  EXPECT_FALSE(eng::audio::isChannelActive(eng::audio::kMusicChannel));
  ASSERT_TRUE(shown(game, "closeMusic1")) << "the button shows the music is off";
  ASSERT_TRUE(game.tap("closeMusic1"));
  game.wait(100);
  EXPECT_TRUE(eng::audio::isChannelPlaying(eng::audio::kMusicChannel));
  EXPECT_EQ(stored(game)["isMusic"], true) << "stored at once";
}

TEST(ParentsCorner, StartingTheLevelsAgainAsksASecondTimeAndKeepsTheCars) {
  Scenario::Options o = smallScreen();
  o.files["level_stars.data"] = "[3, 2, 1]";
  o.files["use.data"] = R"({"isMusic": true, "coursePage": 2, "saveCount": 0})";
  addCars(o.files, 2);
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  ASSERT_TRUE(openCorner(game));
  ASSERT_TRUE(game.tap("parents_restart"));
  game.wait(50);
  EXPECT_TRUE(shown(game, "parents_restart_yes"));
  keepShot(game.shot("parents_corner_asks.png"));
  eng::ObjectPtr row = game.findText("Start the levels again");
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(isShown(*row)) << "the question takes the row's place";
  EXPECT_EQ(game.readDoc("level_stars.data"), "[3, 2, 1]") << "one press asks, nothing goes";
  ASSERT_TRUE(game.run("key back\nwait 50"));  // Escape takes the question back first
  EXPECT_FALSE(shown(game, "parents_restart_yes"));
  EXPECT_TRUE(shown(game, "parents_close"));
  EXPECT_EQ(game.readDoc("level_stars.data"), "[3, 2, 1]");

  ASSERT_TRUE(game.tap("parents_restart"));
  game.wait(50);
  ASSERT_TRUE(game.tap("parents_restart_yes"));
  EXPECT_EQ(nlohmann::json::parse(game.readDoc("level_stars.data")), nlohmann::json::array());
  EXPECT_EQ(stored(game)["coursePage"], 1);
  EXPECT_EQ(nlohmann::json::parse(game.readDoc("car_list.data")).size(), 2u);
  ASSERT_TRUE(game.run("key back\nwait 50"));
  EXPECT_EQ(game.find("parentsCorner"), nullptr);
}
