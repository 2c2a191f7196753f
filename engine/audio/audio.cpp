// The channel model shared by both backends: channel numbers, volumes, streams on the music
// channel, free-channel search and the choice of backend.
#include "engine/audio/audio.h"

#include <array>

#include "engine/audio/backend.h"
#include "engine/runtime/frame_hooks.h"
#include "engine/runtime/internal.h"  // Required for: rt (the audio state lives in the run)
#include "engine/runtime/runtime.h"

namespace eng {

// Both arrays have kChannels + 1 entries so that a channel number indexes them directly; slot 0 is
// unused. The handles in current keep a sound alive while its channel plays it, even if the caller
// drops its own.
struct AudioState {
  std::unique_ptr<audio::Backend> backend;
  std::array<double, audio::kChannels + 1> volume{};
  std::array<audio::SoundHandle, audio::kChannels + 1> current;
  double master = 1;  // every channel's volume is heard times this
};
// Stands here because the struct is complete in this file; deleting it where it is only declared
// would not run its members' destructors.
void destroyAudioState(AudioState* s) { delete s; }

}  // namespace eng

namespace eng::audio {
namespace {

// Creates the state on first use but opens no backend. init and shutdown go through this and not
// through backend(), which would call init again.
AudioState& state() {
  Runtime& r = rt();
  if (!r.audio) r.audio.reset(new AudioState);
  return *r.audio;
}

bool valid(int ch) { return ch >= 1 && ch <= kChannels; }

Backend& backend() {
  if (!state().backend) init(BackendKind::Auto);
  return *state().backend;
}

// Channel 0 fans out to 1..32, a valid number is used alone, and anything else, such as 33 or -1,
// is ignored without a message.
template <class Fn>
void eachChannel(int ch, Fn fn) {
  if (ch == 0) {
    for (int c = 1; c <= kChannels; ++c) fn(c);
  } else if (valid(ch)) {
    fn(ch);
  }
}

SoundHandle load(const std::string& path, bool stream) {
  SoundHandle s = backend().load(path, stream);
  if (!s) print("Sound file could not be loaded: " + path);
  return s;
}

}  // namespace

void init(BackendKind kind) {
  shutdown();
  if (kind == BackendKind::Auto) kind = isHeadless() ? BackendKind::Virtual : BackendKind::Mixer;
  if (kind == BackendKind::Mixer) {
    state().backend = openMixerBackend();
    if (!state().backend) print("No audio device: the game runs silent");
  }
  // Serves both a direct request for Virtual and a mixer that failed to open, so a backend exists
  // whenever init returns.
  if (!state().backend) state().backend = newVirtualBackend();
  // Channel volumes go back to 1 at each init, while master is left as it was because shutdown
  // keeps the state object.
  state().volume.fill(1);
  setFrameHook(FrameHook::Audio, [](double dtMs) { update(dtMs); });
  onShutdown([] { shutdown(); });
}

void shutdown() {
  // Lets a repeated call do nothing: init calls this first, and the shutdown callback may find
  // audio already down.
  if (!state().backend) return;
  setFrameHook(FrameHook::Audio, {});
  // The handles go before the backend, so that mixer sounds held only here can still free their
  // data while the device is open.
  state().current.fill(nullptr);
  state().backend.reset();
}

const char* backendName() { return backend().name(); }

void update(double dtMs) {
  // Asks the state directly, so a frame update does not bring audio up by itself.
  if (state().backend) state().backend->update(dtMs);
}

SoundHandle loadSound(const std::string& fullPath) { return load(fullPath, false); }
SoundHandle loadStream(const std::string& fullPath) { return load(fullPath, true); }
bool isStream(const SoundHandle& s) { return s && s->stream; }
double lengthMs(const SoundHandle& s) { return s ? s->lengthMs : 0; }
const std::string& soundPath(const SoundHandle& s) {
  static const std::string none;
  return s ? s->path : none;
}

int play(const SoundHandle& s, const PlayOptions& opts) {
  if (!s) return 0;
  Backend& b = backend();
  // A stream goes to the music channel whatever the options ask for. The search returns 0 when
  // every channel is busy, and the check below turns that into "not started".
  int ch = s->stream ? kMusicChannel : (opts.channel != 0 ? opts.channel : findFreeChannel());
  if (!valid(ch)) return 0;
  b.stop(ch);
  b.start(ch, s, opts, state().volume[size_t(ch)] * state().master);
  state().current[size_t(ch)] = s;
  return ch;
}

void stop(int channel) {
  eachChannel(channel, [](int c) {
    backend().stop(c);
    state().current[size_t(c)].reset();
  });
}
void stopAll() { stop(0); }
void pause(int channel) {
  eachChannel(channel, [](int c) { backend().pause(c); });
}
void resume(int channel) {
  eachChannel(channel, [](int c) { backend().resume(c); });
}
void fadeOut(int channel, double ms) {
  eachChannel(channel, [ms](int c) { backend().fadeOut(c, ms); });
}
void setVolume(int channel, double volume) {
  if (volume < 0) volume = 0;
  if (volume > 1) volume = 1;
  eachChannel(channel, [volume](int c) {
    state().volume[size_t(c)] = volume;
    backend().setVolume(c, volume * state().master);
  });
}
void setMasterVolume(double volume) {
  // Values outside 0..1 are clamped, and a NaN fails each comparison and becomes 0.
  state().master = volume >= 0 && volume <= 1 ? volume : (volume > 1 ? 1 : 0);
  eachChannel(0, [](int c) { backend().setVolume(c, state().volume[size_t(c)] * state().master); });
}
double masterVolume() { return state().master; }
double getVolume(int channel) {
  // Called for its side effect: before init has filled the volumes they are 0, not 1.
  backend();
  return valid(channel) ? state().volume[size_t(channel)] : 0;
}

bool isChannelActive(int channel) { return valid(channel) && backend().active(channel); }
bool isChannelPaused(int channel) { return valid(channel) && backend().paused(channel); }
bool isChannelPlaying(int channel) {
  return valid(channel) && backend().active(channel) && !backend().paused(channel);
}

int findFreeChannel(int from) {
  if (from < 1) from = 1;
  // A start above kChannels skips the loop and gives 0, as if all were busy.
  for (int c = from; c <= kChannels; ++c)
    if (!backend().active(c)) return c;
  return 0;
}

ChannelInfo channelInfo(int channel) {
  if (!valid(channel)) return {};
  ChannelInfo i = backend().info(channel);
  // The backend knows only the product: with channel volume 0.5 and master 0.5 it reports 0.25,
  // which moves to heardVolume while volume becomes 0.5.
  i.heardVolume = i.volume;
  i.volume = state().volume[size_t(channel)];
  // A sound that ends by itself leaves its handle in current, so the handle is passed on only
  // while the channel is active.
  i.sound = i.active ? state().current[size_t(channel)] : nullptr;
  return i;
}

}  // namespace eng::audio
