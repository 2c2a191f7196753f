// The generated sounds as the game's mixer decodes them: present, clean, level-safe, and the loops
// joining end to start without a gap or a click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "game/scene/helper/sound_list.h"

namespace {

enum class Use { Effect, Loop, Music };

struct SoundCase {
  const char* name;
  Use use;
};

// Every sound the catalogue names, with how the game plays it.
const SoundCase kSounds[] = {
    {"button_1", Use::Effect}, {"button_2", Use::Effect},  {"button_4", Use::Effect},
    {"button_5", Use::Effect}, {"button_6", Use::Effect},  {"fanye", Use::Effect},
    {"props_13", Use::Effect}, {"drawingMove", Use::Loop}, {"cover", Use::Music},
    {"night", Use::Music},     {"normal", Use::Music},     {"delete", Use::Effect},
    {"props_1", Use::Effect},  {"state", Use::Loop},       {"drive", Use::Loop},
    {"fail2", Use::Effect},    {"win_color", Use::Effect}, {"stars2", Use::Effect},
    {"trumpet", Use::Effect},  {"bat", Use::Loop},
};

constexpr int kRate = 44100;

std::string soundPath(const std::string& name) {
  return std::string(GRUMBCAR_RES_DIR) + "/sound/" + name + ".mp3";
}

double toDb(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }

double rms(const std::vector<float>& x, size_t from, size_t count) {
  double s = 0;
  for (size_t i = from; i < from + count; ++i) s += double(x[i]) * x[i];
  return std::sqrt(s / std::max<size_t>(count, 1));
}

double loudestWindowRms(const std::vector<float>& x, size_t window) {
  if (x.size() <= window) return rms(x, 0, x.size());
  double best = 0;
  for (size_t at = 0; at + window <= x.size(); at += window / 4)
    best = std::max(best, rms(x, at, window));
  return best;
}

// Decodes all sounds once through SDL_mixer at the game's rate, mono, into floats.
class SoundFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(rate, kRate);
    ASSERT_EQ(channels, 1);
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (const auto& s : kSounds) {
      Mix_Chunk* chunk = Mix_LoadWAV(soundPath(s.name).c_str());
      if (!chunk) continue;
      const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
      std::vector<float> x(pcm, pcm + chunk->alen / 2);
      for (auto& v : x) v /= 32768.f;
      decoded()[s.name] = std::move(x);
      Mix_FreeChunk(chunk);
    }
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  static std::map<std::string, std::vector<float>>& decoded() {
    static std::map<std::string, std::vector<float>> d;
    return d;
  }
  static const std::vector<float>& pcm(const char* name) {
    static const std::vector<float> none;
    auto it = decoded().find(name);
    return it == decoded().end() ? none : it->second;
  }
};

TEST_F(SoundFiles, EverySoundDecodesAudibleAndBelowMinusThreeDbfs) {
  for (const auto& s : kSounds) {
    SCOPED_TRACE(s.name);
    const auto& x = pcm(s.name);
    ASSERT_GT(x.size(), size_t(kRate / 20)) << "missing or undecodable: " << soundPath(s.name);
    double peak = 0;
    for (float v : x) peak = std::max(peak, double(std::fabs(v)));
    EXPECT_LE(toDb(peak), -3.0);
    EXPECT_GT(toDb(peak), -20.0) << "too quiet to hear";
    if (s.use == Use::Effect) {
      EXPECT_LT(x.size(), size_t(4 * kRate)) << "an effect should be short";
      // Effects rise from silence and die away to nothing: starting or ending one never steps.
      EXPECT_LT(toDb(std::fabs(x.front())), -50.0);
      EXPECT_LT(toDb(rms(x, x.size() - kRate / 100, kRate / 100)), -50.0);
    }
  }
}

TEST_F(SoundFiles, LoopsJoinEndToStartWithoutGapOrStep) {
  for (const auto& s : kSounds) {
    if (s.use == Use::Effect) continue;
    SCOPED_TRACE(s.name);
    const auto& x = pcm(s.name);
    ASSERT_GT(x.size(), size_t(kRate / 2));
    const double whole = rms(x, 0, x.size());
    // Encoder delay or padding left in would show as near-silence at either end.
    const size_t edge = kRate / 50;
    EXPECT_GT(rms(x, 0, edge), 0.1 * whole) << "silence at the start";
    EXPECT_GT(rms(x, x.size() - edge, edge), 0.1 * whole) << "silence at the end";
    // The jump from the last sample to the first is no bigger than the signal's ordinary steps.
    std::vector<float> steps;
    for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const double p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(x.front() - x.back()), 2.0 * p99 + 1e-4);
  }
}

TEST_F(SoundFiles, LoopedSeamSoundsLikeTheBody) {
  // Decoded twice end to end, the seam's 10 ms window of the second difference (a click
  // detector) is no louder than the loudest such window elsewhere in the loop.
  for (const auto& s : kSounds) {
    if (s.use == Use::Effect) continue;
    SCOPED_TRACE(s.name);
    const auto& x = pcm(s.name);
    ASSERT_GT(x.size(), size_t(kRate / 2));
    const size_t n = x.size();
    auto d2 = [&](size_t i) {  // index on the endlessly repeated loop
      return x[(i + 1) % n] - 2 * x[i % n] + x[(i + n - 1) % n];
    };
    const size_t w = kRate / 100;
    auto window = [&](size_t centre) {
      double sum = 0;
      for (size_t i = centre + n - w / 2; i < centre + n + w / 2; ++i) sum += double(d2(i)) * d2(i);
      return std::sqrt(sum / w);
    };
    double body = 0;
    for (size_t c = w; c + w < n; c += w / 2) body = std::max(body, window(c));
    EXPECT_LE(window(0), 1.05 * body);
  }
}

TEST_F(SoundFiles, MusicSitsBelowEveryEffect) {
  double loudestMusic = 0, quietestEffect = 1;
  for (const auto& s : kSounds) {
    const auto& x = pcm(s.name);
    ASSERT_FALSE(x.empty()) << s.name;
    if (s.use == Use::Music) {
      loudestMusic = std::max(loudestMusic, rms(x, 0, x.size()));
      EXPECT_GT(x.size(), size_t(20 * kRate))
          << s.name << ": music loops should not repeat quickly";
    } else {
      quietestEffect = std::min(quietestEffect, loudestWindowRms(x, kRate / 10));
    }
  }
  EXPECT_LT(toDb(loudestMusic), toDb(quietestEffect) - 3.0);
}

std::mutex gCaptureLock;
std::vector<Sint16> gCaptured;

void capture(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> lock(gCaptureLock);
  const auto* p = reinterpret_cast<const Sint16*>(stream);
  gCaptured.insert(gCaptured.end(), p, p + len / 2);
}

TEST_F(SoundFiles, StreamedLoopRepeatsSampleForSample) {
  // Music is streamed and restarted by the mixer at its end; the restart must bring back exactly
  // the decoded loop, with no decoder delay or padding in between. A one-second loop stands in
  // for the long music files, which take the same path.
  const char* name = "drive";
  Mix_Chunk* chunk = Mix_LoadWAV(soundPath(name).c_str());
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  const auto* loop = reinterpret_cast<const Sint16*>(chunk->abuf);
  const size_t n = chunk->alen / 2;
  Mix_Music* music = Mix_LoadMUS(soundPath(name).c_str());
  ASSERT_NE(music, nullptr) << Mix_GetError();
  {
    std::lock_guard<std::mutex> lock(gCaptureLock);
    gCaptured.clear();
  }
  Mix_VolumeMusic(MIX_MAX_VOLUME);
  Mix_SetPostMix(capture, nullptr);
  ASSERT_EQ(Mix_PlayMusic(music, 2), 0) << Mix_GetError();
  while (Mix_PlayingMusic()) SDL_Delay(10);
  Mix_SetPostMix(nullptr, nullptr);
  std::lock_guard<std::mutex> lock(gCaptureLock);
  ASSERT_GE(gCaptured.size(), 2 * n);
  size_t differing = 0;
  for (size_t i = 0; i < 2 * n; ++i) differing += gCaptured[i] != loop[i % n];
  EXPECT_EQ(differing, 0u);
  Mix_FreeMusic(music);
  Mix_FreeChunk(chunk);
}

// The files above are the ones the game's own catalogue asks for, streamed exactly when music.
TEST(SoundTable, EveryCatalogueNameHasItsFileCase) {
  const SoundCatalogue catalogue;
  for (const auto& [id, entry] : catalogue.soundList) {
    SCOPED_TRACE(id);
    const SoundCase* found = nullptr;
    for (const auto& s : kSounds) found = entry.name == s.name ? &s : found;
    ASSERT_NE(found, nullptr) << entry.name;
    EXPECT_EQ(entry.type == SoundKind::Music, found->use == Use::Music) << entry.name;
  }
}

std::vector<char> bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundGenerator, RegeneratesTheSameBytes) {
  const auto tool = std::filesystem::path(GRUMBCAR_BIN_DIR) / "tools" / "sound" / "sound_gen";
  ASSERT_TRUE(std::filesystem::exists(tool));
  const auto dir = std::filesystem::temp_directory_path() /
                   ("grumbcar_sound_again_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string cmd = "\"" + tool.string() + "\" \"" + dir.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const auto& s : kSounds) {
    SCOPED_TRACE(s.name);
    const auto again = bytes(dir / (std::string(s.name) + ".mp3"));
    EXPECT_FALSE(again.empty());
    EXPECT_TRUE(again == bytes(soundPath(s.name)));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
