// Channels on the audio device through SDL_mixer: effects on mixer channels 0..31 (our 1..32),
// the one music stream on our channel 1, sharing it with whatever effect is started there.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <memory>

#include "engine/audio/backend.h"

namespace eng::audio {
namespace {

// Cleared when the device closes: SDL_mixer may not free music after it has shut down, and the
// last handles are dropped at exit anyway.
std::shared_ptr<bool> gMixerOpen;

// Each sound holds its own reference to the flag that was current when it was made. A later
// backend makes a new flag, so sounds from a closed device still read false and skip the free.
// load fills either chunk or music, never both.
struct MixerSound : Sound {
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  std::shared_ptr<bool> open = gMixerOpen;
  ~MixerSound() override {
    if (!open || !*open) return;
    if (chunk) Mix_FreeChunk(chunk);
    if (music) Mix_FreeMusic(music);
  }
};

// Maps 0..1 to SDL_mixer's 0..128, rounding to the nearest step: 0.5 gives 64, and 0.3 gives 38.4,
// so 38.
int toMix(double volume) {
  if (volume < 0) volume = 0;
  if (volume > 1) volume = 1;
  return int(volume * MIX_MAX_VOLUME + 0.5);
}

class MixerBackend : public Backend {
 public:
  ~MixerBackend() override {
    // Playback stops first, and the flag turns false before the device closes, so a handle dropped
    // later leaves its data alone.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    *gMixerOpen = false;
    gMixerOpen.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "mixer"; }

  SoundHandle load(const std::string& path, bool stream) override {
    auto s = std::make_shared<MixerSound>();
    s->path = path;
    s->stream = stream;
    if (stream) {
      s->music = Mix_LoadMUS(path.c_str());
      if (!s->music) return nullptr;
      // SDL_mixer answers in seconds and gives a negative value when it cannot tell, which is
      // stored here as length 0.
      double d = Mix_MusicDuration(s->music);
      s->lengthMs = d > 0 ? d * 1000 : 0;
    } else {
      s->chunk = Mix_LoadWAV(path.c_str());
      if (!s->chunk) return nullptr;
      int freq = 0, channels = 0;
      Uint16 format = 0;
      // Mix_LoadWAV has already converted the samples to the device's format, so the length
      // follows from the device's figures and not the file's. At 44100 Hz, two channels and 16
      // bits a second takes 176400 bytes, so 88200 bytes last 500 ms.
      if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0)
        s->lengthMs = double(s->chunk->alen) * 1000.0 /
                      (double(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    }
    return s;
  }

  void start(int ch, const SoundHandle& s, const PlayOptions& o, double volume) override {
    auto* ms = dynamic_cast<MixerSound*>(s.get());
    if (!ms) return;  // loaded by an earlier backend of this run
    if (ms->music) {
      // Mixer channel 0 is our channel 1, so an effect playing there makes way for the music.
      Mix_HaltChannel(0);
      Mix_VolumeMusic(toMix(volume));
      // Music calls count whole plays, while our option counts extra passes: 2 extra passes become
      // 3 plays, and -1 still repeats for ever. The effect calls further down count extra passes
      // as we do, so they take the option unchanged.
      int loops = o.loops < 0 ? -1 : o.loops + 1;
      int ok = o.fadeinMs > 0 ? Mix_FadeInMusic(ms->music, loops, int(o.fadeinMs))
                              : Mix_PlayMusic(ms->music, loops);
      // Music has no timed play call, so the limit is kept as a clock time that update() checks:
      // 1500 ms started at tick 10000 ends at 11500. Zero means no limit, and is also set when the
      // music did not start.
      musicDeadline_ = ok == 0 && o.durationMs >= 0 ? SDL_GetTicks64() + Uint64(o.durationMs) : 0;
      return;
    }
    if (ch == kMusicChannel) {
      Mix_HaltMusic();
      musicDeadline_ = 0;
    }
    Mix_Volume(ch - 1, toMix(volume));
    // -1 tells the timed channel calls to play without a limit.
    int ticks = o.durationMs >= 0 ? int(o.durationMs) : -1;
    if (o.fadeinMs > 0)
      Mix_FadeInChannelTimed(ch - 1, ms->chunk, o.loops, int(o.fadeinMs), ticks);
    else
      Mix_PlayChannelTimed(ch - 1, ms->chunk, o.loops, ticks);
  }

  void stop(int ch) override {
    Mix_HaltChannel(ch - 1);
    if (ch == kMusicChannel) {
      Mix_HaltMusic();
      musicDeadline_ = 0;
    }
  }
  void pause(int ch) override {
    Mix_Pause(ch - 1);
    if (ch == kMusicChannel) Mix_PauseMusic();
  }
  void resume(int ch) override {
    Mix_Resume(ch - 1);
    if (ch == kMusicChannel) Mix_ResumeMusic();
  }
  void fadeOut(int ch, double ms) override {
    Mix_FadeOutChannel(ch - 1, int(ms));
    if (ch == kMusicChannel && Mix_PlayingMusic()) Mix_FadeOutMusic(int(ms));
  }
  void setVolume(int ch, double volume) override {
    Mix_Volume(ch - 1, toMix(volume));
    if (ch == kMusicChannel) Mix_VolumeMusic(toMix(volume));
  }
  bool active(int ch) override {
    // Mix_Playing and Mix_PlayingMusic also count paused sound as playing, which gives the
    // "playing or paused" meaning that isChannelActive needs.
    return Mix_Playing(ch - 1) || (ch == kMusicChannel && Mix_PlayingMusic());
  }
  bool paused(int ch) override {
    // Playing is tested first because the pause query alone does not tell whether the channel has
    // since been halted. An effect on channel 1 answers ahead of the music.
    if (Mix_Playing(ch - 1)) return Mix_Paused(ch - 1);
    return ch == kMusicChannel && Mix_PlayingMusic() && Mix_PausedMusic();
  }
  void update(double) override {
    // The frame time is ignored because the device plays in real time. The limit therefore takes
    // effect at the first update after the deadline.
    if (musicDeadline_ && SDL_GetTicks64() >= musicDeadline_) {
      Mix_HaltMusic();
      musicDeadline_ = 0;
    }
  }
  ChannelInfo info(int ch) override {
    ChannelInfo i;
    i.active = active(ch);
    i.paused = i.active && paused(ch);
    // Passing -1 reads the volume without changing it. Position and remaining loops keep their
    // defaults here, and channelInfo in audio.cpp fills in the sound.
    i.volume = double(Mix_Volume(ch - 1, -1)) / MIX_MAX_VOLUME;
    i.fadingOut =
        (Mix_Playing(ch - 1) && Mix_FadingChannel(ch - 1) == MIX_FADING_OUT) ||
        (ch == kMusicChannel && Mix_PlayingMusic() && Mix_FadingMusic() == MIX_FADING_OUT);
    return i;
  }

 private:
  Uint64 musicDeadline_ = 0;
};

}  // namespace

std::unique_ptr<Backend> openMixerBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  const char* driver = SDL_GetCurrentAudioDriver();
  // These drivers open without a real device, so they count as no device and init falls back to
  // the virtual channels. Each early return undoes what was started before it.
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL_mixer starts with 8 channels, too few for our numbers up to 32.
  Mix_AllocateChannels(kChannels);
  // Must be set before any load, because each MixerSound copies this pointer when it is
  // constructed.
  gMixerOpen = std::make_shared<bool>(true);
  return std::make_unique<MixerBackend>();
}

}  // namespace eng::audio
