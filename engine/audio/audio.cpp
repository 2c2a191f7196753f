// The channel model shared by both backends: channel numbers, volumes, streams on the music
// channel, free-channel search and the choice of backend.
#include "engine/audio/audio.h"

#include <array>

#include "engine/audio/backend.h"
#include "engine/runtime/frame_hooks.h"
#include "engine/runtime/runtime.h"

namespace eng::audio {
namespace {

struct State {
  std::unique_ptr<Backend> backend;
  std::array<double, kChannels + 1> volume{};
  std::array<SoundHandle, kChannels + 1> current;
};
State gState;

bool valid(int ch) { return ch >= 1 && ch <= kChannels; }

Backend& backend() {
  if (!gState.backend) init(BackendKind::Auto);
  return *gState.backend;
}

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
    gState.backend = openMixerBackend();
    if (!gState.backend) print("No audio device: the game runs silent");
  }
  if (!gState.backend) gState.backend = newVirtualBackend();
  gState.volume.fill(1);
  setFrameHook(FrameHook::Audio, [](double dtMs) { update(dtMs); });
  onShutdown([] { shutdown(); });
}

void shutdown() {
  if (!gState.backend) return;
  setFrameHook(FrameHook::Audio, {});
  gState.current.fill(nullptr);
  gState.backend.reset();
}

const char* backendName() { return backend().name(); }

void update(double dtMs) {
  if (gState.backend) gState.backend->update(dtMs);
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
  int ch = s->stream ? kMusicChannel : (opts.channel != 0 ? opts.channel : findFreeChannel());
  if (!valid(ch)) return 0;
  b.stop(ch);
  b.start(ch, s, opts, gState.volume[size_t(ch)]);
  gState.current[size_t(ch)] = s;
  return ch;
}

void stop(int channel) {
  eachChannel(channel, [](int c) {
    backend().stop(c);
    gState.current[size_t(c)].reset();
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
    gState.volume[size_t(c)] = volume;
    backend().setVolume(c, volume);
  });
}
double getVolume(int channel) {
  backend();
  return valid(channel) ? gState.volume[size_t(channel)] : 0;
}

bool isChannelActive(int channel) { return valid(channel) && backend().active(channel); }
bool isChannelPaused(int channel) { return valid(channel) && backend().paused(channel); }
bool isChannelPlaying(int channel) {
  return valid(channel) && backend().active(channel) && !backend().paused(channel);
}

int findFreeChannel(int from) {
  if (from < 1) from = 1;
  for (int c = from; c <= kChannels; ++c)
    if (!backend().active(c)) return c;
  return 0;
}

ChannelInfo channelInfo(int channel) {
  if (!valid(channel)) return {};
  ChannelInfo i = backend().info(channel);
  i.volume = gState.volume[size_t(channel)];
  i.sound = i.active ? gState.current[size_t(channel)] : nullptr;
  return i;
}

}  // namespace eng::audio
