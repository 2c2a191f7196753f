// Channel state of the virtual backend over frame time: passes, loops, fades, pauses, limits.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/backend.h"
#include "tests/audio/audio_fixture.h"

namespace audio = eng::audio;

namespace {

// Fixture giving each test the virtual backend and two generated files: a 900 ms sound and an 1800
// ms stream. No real time passes, because a channel moves on only when run() calls audio::update,
// so positions, fades and ends can be checked to the step.
class VirtualChannels : public ::testing::Test {
 protected:
  // The backend must be up before the loads. A failed ASSERT here makes gtest skip the test body,
  // so no test runs with an empty handle; TearDown is still called.
  void SetUp() override {
    audio::init(audio::BackendKind::Virtual);
    dir_ = audiotest::tempDir("channels");
    audiotest::writeFile(dir_ / "tick.mp3", audiotest::mp3Frames(25));  // 900 ms
    audiotest::writeFile(dir_ / "song.mp3", audiotest::mp3Frames(50));  // 1800 ms
    tick_ = audio::loadSound((dir_ / "tick.mp3").string());
    song_ = audio::loadStream((dir_ / "song.mp3").string());
    ASSERT_TRUE(tick_);
    ASSERT_TRUE(song_);
  }
  void TearDown() override {
    audio::shutdown();
    std::filesystem::remove_all(dir_);
  }
  // Advances in frame-sized steps, as the frame loop does.
  static void run(double ms) {
    // Calls update once per started 10 ms, so run(890) makes 89 calls and a length that is no
    // multiple of 10 is rounded up. The small margin keeps a rounding error in ms from adding a
    // step.
    for (double t = 0; t < ms - 1e-9; t += 10) audio::update(10);
  }
  std::filesystem::path dir_;
  audio::SoundHandle tick_, song_;
};

TEST(SoundLength, ReadFromFrameHeadersAndWavHeader) {
  auto dir = audiotest::tempDir("probe");
  // The lengths follow from 36 ms a frame: 25 frames give 900 ms. In trimmed.mp3 the 576 + 288
  // samples to be cut are 27 ms, since a frame holds 1152, so 360 becomes 333. The -1 stands for a
  // file whose length can't be read.
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    double ms;
  } cases[] = {
      {"plain.mp3", audiotest::mp3Frames(25), 900},
      {"tagged.mp3", audiotest::mp3Frames(10, true, true), 360},
      {"trimmed.mp3", audiotest::mp3Frames(10, true, false, 576, 288), 333},
      {"one.wav", audiotest::wav(16000), 1000},
      {"junk.mp3", std::vector<uint8_t>(3000, 0x41), -1},
  };
  for (auto& c : cases) {
    audiotest::writeFile(dir / c.file, c.bytes);
    EXPECT_NEAR(audio::probeLengthMs((dir / c.file).string()), c.ms, 1e-6) << c.file;
  }
  // A file that does not exist reports a negative length instead of throwing.
  EXPECT_LT(audio::probeLengthMs((dir / "absent.mp3").string()), 0);
  std::filesystem::remove_all(dir);
}

TEST_F(VirtualChannels, UndecodableFileGetsAFixedLengthAndMissingFileNothing) {
  audiotest::writeFile(dir_ / "junk.mp3", std::vector<uint8_t>(100, 7));
  auto junk = audio::loadSound((dir_ / "junk.mp3").string());
  ASSERT_TRUE(junk);
  // A file that exists but can't be decoded still gets a valid handle and counts as 1000 ms long,
  // so it takes up a channel like other sounds. Only a missing file gives an empty handle, and
  // playing that returns 0.
  EXPECT_DOUBLE_EQ(audio::lengthMs(junk), 1000);
  auto none = audio::loadSound((dir_ / "absent.mp3").string());
  EXPECT_FALSE(none);
  EXPECT_EQ(audio::play(none), 0);
}

TEST_F(VirtualChannels, OnePassThenTheChannelIsFree) {
  int ch = audio::play(tick_, {});
  EXPECT_EQ(ch, 2);  // the music channel is never offered as a free one
  EXPECT_EQ(audio::channelInfo(ch).sound, tick_);
  run(890);
  EXPECT_TRUE(audio::isChannelPlaying(ch));
  EXPECT_NEAR(audio::channelInfo(ch).positionMs, 890, 1e-6);
  // The 90th step brings the position to the full 900 ms, which ends the pass and clears the sound
  // from the channel in the same update.
  run(10);
  EXPECT_FALSE(audio::isChannelActive(ch));
  EXPECT_FALSE(audio::channelInfo(ch).sound);
}

TEST_F(VirtualChannels, LoopsAddPassesAndMinusOneRepeatsUntilStopped) {
  audio::PlayOptions twice;
  twice.channel = 5;
  // loops counts the passes after the first one, so 1 means 1800 ms in all. After 1000 ms the
  // second pass is at 100 ms with no loops left, and the channel ends at 1000 + 790 + 10.
  twice.loops = 1;
  audio::PlayOptions ever;
  ever.channel = 6;
  ever.loops = -1;
  audio::play(tick_, twice);
  audio::play(tick_, ever);
  run(1000);
  EXPECT_EQ(audio::channelInfo(5).loopsLeft, 0);
  EXPECT_NEAR(audio::channelInfo(5).positionMs, 100, 1e-6);
  run(790);
  EXPECT_TRUE(audio::isChannelPlaying(5));
  run(10);
  EXPECT_FALSE(audio::isChannelActive(5));
  // Channel 6 has now run 10800 ms, exactly twelve passes, so it is checked right at a wrap.
  run(9000);
  EXPECT_TRUE(audio::isChannelPlaying(6));
  audio::stop(6);
  EXPECT_FALSE(audio::isChannelActive(6));
}

TEST_F(VirtualChannels, DurationCutsARepeatingSound) {
  audio::PlayOptions o;
  o.loops = -1;
  // The time limit wins over the endless loop and cuts the first pass at 300 of its 900 ms.
  o.durationMs = 300;
  int ch = audio::play(tick_, o);
  run(290);
  EXPECT_TRUE(audio::isChannelPlaying(ch));
  run(10);
  EXPECT_FALSE(audio::isChannelActive(ch));
}

TEST_F(VirtualChannels, FadeInRisesAndFadeOutEndsTheSound) {
  audio::PlayOptions o;
  o.channel = 3;
  o.loops = -1;
  o.fadeinMs = 1000;
  audio::play(tick_, o);
  EXPECT_DOUBLE_EQ(audio::channelInfo(3).fadeGain, 0);
  run(500);
  EXPECT_NEAR(audio::channelInfo(3).fadeGain, 0.5, 1e-9);
  // At 1100 ms the sound is already in its second pass. The fade counts time since play, not the
  // position in the sound, and stays at 1 once it is done.
  run(600);
  EXPECT_DOUBLE_EQ(audio::channelInfo(3).fadeGain, 1);
  // Falls from 1 to 0 in 200 ms; reaching the end of the fade frees the channel although loops is
  // -1.
  audio::fadeOut(3, 200);
  run(100);
  EXPECT_NEAR(audio::channelInfo(3).fadeGain, 0.5, 1e-9);
  EXPECT_TRUE(audio::isChannelPlaying(3));
  run(100);
  EXPECT_FALSE(audio::isChannelActive(3));
}

TEST_F(VirtualChannels, PauseFreezesPositionFadeAndDuration) {
  audio::PlayOptions o;
  o.channel = 4;
  o.fadeinMs = 400;
  o.durationMs = 600;
  audio::play(tick_, o);
  run(200);
  audio::pause(4);
  EXPECT_TRUE(audio::isChannelActive(4));
  EXPECT_TRUE(audio::isChannelPaused(4));
  EXPECT_FALSE(audio::isChannelPlaying(4));
  // The argument is the channel where the search begins. A paused channel counts as taken, so the
  // search moves on to 5.
  EXPECT_EQ(audio::findFreeChannel(4), 5);
  run(5000);
  auto info = audio::channelInfo(4);
  EXPECT_NEAR(info.positionMs, 200, 1e-6);
  EXPECT_NEAR(info.fadeGain, 0.5, 1e-9);
  audio::resume(4);
  EXPECT_TRUE(audio::isChannelPlaying(4));
  // Only unpaused time counts towards the limit: 200 ms before the pause and 390 after make 590 of
  // 600. The next step ends the sound well before its own 900 ms.
  run(390);
  EXPECT_TRUE(audio::isChannelPlaying(4));
  run(10);
  EXPECT_FALSE(audio::isChannelActive(4));
}

TEST_F(VirtualChannels, StreamsPlayOnTheMusicChannelAndReplaceWhatPlaysThere) {
  audio::PlayOptions fx;
  fx.channel = audio::kMusicChannel;
  fx.loops = -1;
  EXPECT_EQ(audio::play(tick_, fx), 1);
  audio::PlayOptions elsewhere;
  elsewhere.channel = 7;
  // audio::play puts a stream on the music channel whatever channel is asked for, ending the
  // looping effect there and leaving 7 untouched.
  EXPECT_EQ(audio::play(song_, elsewhere), audio::kMusicChannel);
  EXPECT_EQ(audio::channelInfo(1).sound, song_);
  EXPECT_FALSE(audio::isChannelActive(7));
  // A search that names channel 1 as its start may return it when it is idle, unlike the default
  // search, which begins at 2.
  EXPECT_EQ(audio::findFreeChannel(1), 2);
  run(1800);
  EXPECT_FALSE(audio::isChannelActive(1));
  EXPECT_EQ(audio::findFreeChannel(1), 1);
}

TEST_F(VirtualChannels, VolumeStaysWithTheChannelAndIsClamped) {
  // Volume is kept per channel and can be set before anything plays. A play whose options give no
  // volume leaves it as it was.
  audio::setVolume(9, 0.25);
  audio::PlayOptions o;
  o.channel = 9;
  audio::play(tick_, o);
  EXPECT_DOUBLE_EQ(audio::channelInfo(9).volume, 0.25);
  audio::setVolume(9, 3);
  EXPECT_DOUBLE_EQ(audio::getVolume(9), 1);
  EXPECT_DOUBLE_EQ(audio::getVolume(10), 1);
}

TEST_F(VirtualChannels, BusyChannelsAreSkippedAndAFullSetGivesNone) {
  // Channel 1 stays idle on purpose: the default search must still report 0, and play with no
  // channel given must fail the same way.
  for (int c = 2; c <= audio::kChannels; ++c) {
    audio::PlayOptions o;
    o.channel = c;
    o.loops = -1;
    audio::play(tick_, o);
  }
  EXPECT_EQ(audio::findFreeChannel(), 0);
  EXPECT_EQ(audio::play(tick_, {}), 0);
  audio::stop(17);
  EXPECT_EQ(audio::findFreeChannel(), 17);
  audio::stopAll();
  EXPECT_EQ(audio::findFreeChannel(), 2);
  audio::PlayOptions bad;
  bad.channel = audio::kChannels + 1;
  // A channel number past the last one is refused with 0, even though all channels are idle by
  // now.
  EXPECT_EQ(audio::play(tick_, bad), 0);
}

}  // namespace

namespace {

TEST(Backends, MixerWithOnlyTheDummyDriverRunsOnVirtualChannels) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The driver variable has to be set before init, which picks the backend. Asking for the mixer
  // while only the dummy driver is there ends on the virtual one.
  audio::init(audio::BackendKind::Mixer);
  EXPECT_STREQ(audio::backendName(), "virtual");
  audio::shutdown();
}

}  // namespace
