// The sound catalogue over the registry and virtual channels: defaults, records, names.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio.h"
#include "engine/audio/sound_registry.h"
#include "engine/files/folders.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/helper/sound_list.h"
#include "tests/audio/audio_fixture.h"

namespace audio = eng::audio;

namespace {

// Every sound 900 ms long, except the music, which lasts 1800 ms.
class Catalogue : public ::testing::Test {
 protected:
  // The resource folder is redirected before loadSounds, which looks for its files under it. The
  // temporary catalogue only lends its table, to learn which files to write; ids that share a name
  // write the same file again.
  void SetUp() override {
    audio::init(audio::BackendKind::Virtual);
    dir_ = audiotest::tempDir("catalogue");
    // The folder setting outlives the test, so the old value is kept here and put back in
    // TearDown.
    savedRes_ = eng::folderPath(eng::Folder::Resource);
    eng::setFolderPath(eng::Folder::Resource, dir_.string());
    SoundCatalogue names;
    for (const auto& [id, e] : names.soundList)
      audiotest::writeFile(dir_ / "sound" / (e.name + ".mp3"),
                           audiotest::mp3Frames(e.type == SoundKind::Music ? 50 : 25));
    registry_ = std::make_unique<eng::SoundRegistry>();
    cat_ = std::make_unique<SoundCatalogue>(registry_.get());
    cat_->loadSounds();
  }
  // The catalogue holds a plain pointer to the registry, so it goes first, then the registry, then
  // the audio backend its sounds belong to.
  void TearDown() override {
    cat_.reset();
    registry_.reset();
    audio::shutdown();
    eng::setFolderPath(eng::Folder::Resource, savedRes_);
    std::filesystem::remove_all(dir_);
  }
  static void run(double ms) {
    for (double t = 0; t < ms - 1e-9; t += 10) audio::update(10);
  }
  std::filesystem::path dir_;
  std::string savedRes_;
  std::unique_ptr<eng::SoundRegistry> registry_;
  std::unique_ptr<SoundCatalogue> cat_;
};

TEST(SoundList, TableHoldsEveryIdWithItsDefaults) {
  // The constructor fills the table itself, so it can be read without a registry or loaded sounds.
  SoundCatalogue c(nullptr);
  std::set<int> ids;
  for (const auto& [id, e] : c.soundList) ids.insert(id);
  // Comparing whole sets catches a surplus id as well as a missing one; the gaps in the numbering
  // are intended.
  EXPECT_EQ(ids, (std::set<int>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 21,
                                22, 29, 31, 32, 33, 36, 41, 51, 52, 53, 55, 56, 57, 58, 59}));
  // An empty optional means the entry sets no default, which differs from a default of 1: id 6 has
  // no volume at all, while id 51 asks for full volume.
  struct Row {
    int id;
    const char* name;
    SoundKind type;
    std::optional<int> channel;
    std::optional<double> volume;
  } rows[] = {
      {6, "fanye", SoundKind::Effect, {}, {}},     {21, "drawingMove", SoundKind::Effect, {}, {}},
      {29, "cover", SoundKind::Music, 1, 0.7},     {31, "night", SoundKind::Music, 1, 0.6},
      {41, "normal", SoundKind::Music, 1, 0.8},    {36, "delete", SoundKind::Effect, {}, 0.5},
      {51, "props_1", SoundKind::Effect, {}, 1},   {53, "drive", SoundKind::Effect, {}, 0.5},
      {57, "stars2", SoundKind::Effect, {}, 0.5},  {59, "bat", SoundKind::Effect, {}, 1},
      {22, "button_1", SoundKind::Effect, {}, {}}, {13, "props_13", SoundKind::Effect, {}, {}}};
  for (const Row& r : rows) {
    const SoundEntry& e = c.soundList.at(r.id);
    EXPECT_EQ(e.name, r.name) << r.id;
    EXPECT_EQ(e.type, r.type) << r.id;
    EXPECT_EQ(e.channel, r.channel) << r.id;
    EXPECT_EQ(e.volume, r.volume) << r.id;
  }
}

TEST_F(Catalogue, EntryVolumeFillsTheRecordButTheCallersValueWins) {
  int ch = cat_->play(36);
  ASSERT_NE(ch, 0);
  EXPECT_EQ(audio::channelInfo(ch).sound, registry_->record("delete")->sound);
  EXPECT_DOUBLE_EQ(audio::getVolume(ch), 0.5);

  nlohmann::json opts = {{"volume", 1}};
  // The caller's 1 beats the entry's 0.5. The options come back unchanged because this entry has
  // no channel to fill in either.
  int ch2 = cat_->play(36, opts);
  EXPECT_DOUBLE_EQ(audio::getVolume(ch2), 1);
  EXPECT_EQ(opts, (nlohmann::json{{"volume", 1}}));

  nlohmann::json music = nlohmann::json::object();
  // play writes the entry's defaults into the caller's own json object, so a caller that reuses
  // one object for another id carries the first id's volume and channel along.
  cat_->play(29, music);
  EXPECT_EQ(music, (nlohmann::json{{"volume", 0.7}, {"channel", 1}}));
}

TEST_F(Catalogue, HomeMusicPlaysOnceOnTheMusicChannel) {
  // The channel and the volume of 0.7 come from the table entry. With no loops given, the 1800 ms
  // file is played once.
  EXPECT_EQ(cat_->play(29), audio::kMusicChannel);
  EXPECT_DOUBLE_EQ(audio::getVolume(1), 0.7);
  EXPECT_TRUE(audio::isStream(audio::channelInfo(1).sound));
  run(1790);
  EXPECT_TRUE(audio::isChannelPlaying(1));
  run(10);
  EXPECT_FALSE(audio::isChannelActive(1));
}

TEST_F(Catalogue, LoopingMusicFadesInAndRepeatsUntilStopped) {
  cat_->play(29, {{"loops", -1}, {"fadein", 1000}});
  EXPECT_DOUBLE_EQ(audio::channelInfo(1).fadeGain, 0);
  run(500);
  EXPECT_NEAR(audio::channelInfo(1).fadeGain, 0.5, 1e-9);
  run(500);
  EXPECT_DOUBLE_EQ(audio::channelInfo(1).fadeGain, 1);
  // By now 21000 ms have passed, eleven full passes and 1200 ms of the twelfth, so the music has
  // wrapped many times without ending or fading again.
  run(20000);
  EXPECT_TRUE(audio::isChannelPlaying(1));
  cat_->stop(29);
  EXPECT_FALSE(audio::isChannelActive(1));
}

TEST_F(Catalogue, TargetChannelAppearsWithTheFirstPlayAndOutlivesTheSound) {
  // There is no target channel until a sound has been played once; after that the number is
  // remembered even when the channel has gone idle.
  EXPECT_FALSE(cat_->findTargetChannel(21).has_value());
  int ch = cat_->play(21);
  ASSERT_NE(ch, 0);
  EXPECT_EQ(cat_->findTargetChannel(21), ch);
  run(900);
  EXPECT_FALSE(audio::isChannelActive(ch));
  EXPECT_EQ(cat_->findTargetChannel(21), ch);
}

TEST_F(Catalogue, StoppingAnIdStopsEveryIdOfTheSameName) {
  int ch = cat_->play(2, {{"loops", -1}});
  ASSERT_NE(ch, 0);
  // The channel is remembered in the registry record, which is found by name, so ids with the same
  // name share it. Playing 2 therefore sets the target of 33, and stopping 33 ends what 2 started.
  EXPECT_EQ(cat_->findTargetChannel(33), ch);  // 2 and 33 are both "button_1"
  cat_->stop(33);
  EXPECT_FALSE(audio::isChannelActive(ch));
}

TEST_F(Catalogue, StopLeavesAnotherSoundThatTookOverTheChannel) {
  int ch = cat_->play(21);
  run(900);
  // The record of 21 still points to this channel, but another sound loops there now. stop has to
  // compare the sound on the channel as well as the number, or it would silence the wrong one.
  cat_->play(36, {{"channel", ch}, {"loops", -1}});
  cat_->stop(21);
  EXPECT_TRUE(audio::isChannelPlaying(ch));
}

TEST_F(Catalogue, StreamedMusicPlaysOnTheChannelTheCallerNames) {
  // Unlike a direct audio::play of a stream, which lands on the music channel, the catalogue keeps
  // to the channel the caller gives. On channel 1 the same id is played as a stream.
  EXPECT_EQ(cat_->play(41, {{"channel", 3}}), 3);
  EXPECT_TRUE(audio::isChannelPlaying(3));
  EXPECT_FALSE(audio::isChannelActive(audio::kMusicChannel));
  EXPECT_EQ(cat_->findTargetChannel(41), 3);
  cat_->stop(41);
  EXPECT_FALSE(audio::isChannelActive(3));
  EXPECT_EQ(cat_->play(41, {{"channel", 1}}), audio::kMusicChannel);
  EXPECT_TRUE(audio::isStream(audio::channelInfo(audio::kMusicChannel).sound));
}

TEST_F(Catalogue, MissingFileIsRegisteredSilentAndNeverPlays) {
  std::filesystem::remove(dir_ / "sound" / "fanye.mp3");
  std::filesystem::remove(dir_ / "sound" / "night.mp3");
  // A second registry and catalogue are loaded after the files are gone, since the fixture's own
  // pair already holds both sounds.
  eng::SoundRegistry reg;
  SoundCatalogue cat(&reg);
  cat.loadSounds();
  ASSERT_NE(reg.record("fanye"), nullptr);
  // The name is still registered, with an empty sound, so lookups by name work and play simply
  // returns 0.
  EXPECT_FALSE(reg.record("fanye")->sound);
  EXPECT_EQ(cat.play(6), 0);
  EXPECT_EQ(cat.play(31), 0);
  EXPECT_FALSE(cat.findTargetChannel(6).has_value());
  // The failed music play must not leave the music channel taken. An id that is not in the table
  // also gives 0.
  EXPECT_EQ(audio::findFreeChannel(1), 1);
  EXPECT_EQ(cat.play(999), 0);
}

TEST_F(Catalogue, RegisteringTheSameNameTwiceKeepsOneSound) {
  auto before = registry_->record("button_1")->sound;
  registry_->add(eng::pathFor("sound/button_1.mp3"), "button_1");
  // The sound handle must stay the same, because stop tells by the handle whether a channel still
  // plays this record.
  EXPECT_EQ(registry_->record("button_1")->sound, before);
  EXPECT_EQ(registry_->record("button_1")->path, eng::pathFor("sound/button_1.mp3"));
}

TEST_F(Catalogue, GlobalRegistryIsUsedWhenNoneIsGiven) {
  mySound = registry_.get();
  // Without an argument the catalogue uses mySound. The records were loaded through the fixture's
  // catalogue, so this one can play without calling loadSounds.
  SoundCatalogue viaGlobal;
  EXPECT_NE(viaGlobal.play(59), 0);
  EXPECT_TRUE(registry_->record("bat")->channel.has_value());
  // The registry is destroyed in TearDown, so the global must not keep pointing to it.
  mySound = nullptr;
}

TEST(AudioInFrames, HeadlessRunsAreVirtualAndFramesMoveTheChannels) {
  auto dir = audiotest::tempDir("frames");
  audiotest::writeFile(dir / "sound" / "x.mp3", audiotest::mp3Frames(25));
  eng::RunOptions o;
  o.headless = true;
  o.resourceDir = dir.string();
  ASSERT_TRUE(eng::init(o));
  // With no backend named, the choice follows the engine's headless option, so eng::init has to
  // come first.
  audio::init();
  EXPECT_STREQ(audio::backendName(), "virtual");
  int ch = audio::play(audio::loadSound(eng::pathFor("sound/x.mp3")), {});
  ASSERT_NE(ch, 0);
  // From here stepFrame moves the channels, with no direct call of audio::update. A frame is a
  // sixtieth of a second, so 53 frames are 883.3 ms of the 900.
  for (int f = 0; f < 53; ++f) eng::stepFrame();  // 883 ms
  EXPECT_TRUE(audio::isChannelPlaying(ch));
  // Frame 54 falls on 900 ms exactly, where rounding could decide either way; frame 55, at 916.7
  // ms, is clearly past the end.
  eng::stepFrame();
  eng::stepFrame();
  EXPECT_FALSE(audio::isChannelActive(ch));
  eng::shutdown();
  std::filesystem::remove_all(dir);
}

}  // namespace
