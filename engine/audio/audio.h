// Sound channels: load sounds whole or streamed and play them on numbered channels.
#pragma once

#include <memory>
#include <string>

namespace eng::audio {

// Channels count from 1; channel 1 is the music channel. A streamed sound always plays on it.
constexpr int kMusicChannel = 1;
constexpr int kChannels = 32;

struct Sound;
using SoundHandle = std::shared_ptr<Sound>;

enum class BackendKind {
  Auto,     // the virtual one when headless, otherwise the mixer, falling back to virtual
  Mixer,    // SDL_mixer on the audio device; falls back to virtual when no device opens
  Virtual,  // no sound, channel state kept against the frames' time
};

// Brings audio up (again, after shutdown) and hooks channel updates into the frame loop. Every
// other call brings it up with Auto on first use.
void init(BackendKind kind = BackendKind::Auto);
void shutdown();
// "mixer" or "virtual"; brings audio up when it is not.
const char* backendName();
// Moves channel state on by dtMs; the frame loop calls it once a frame.
void update(double dtMs);

// nullptr (and one console line) when the file cannot be read. fullPath: see eng::pathFor.
SoundHandle loadSound(const std::string& fullPath);
SoundHandle loadStream(const std::string& fullPath);
bool isStream(const SoundHandle& s);
// Length of one pass, as the virtual channels count it (decoded once at load).
double lengthMs(const SoundHandle& s);
const std::string& soundPath(const SoundHandle& s);

struct PlayOptions {
  int channel = 0;         // 0: a free channel
  int loops = 0;           // extra passes; -1 repeats until stopped
  double durationMs = -1;  // < 0: no limit
  double fadeinMs = 0;     // 0: full volume at once
};
// Starts the sound, stopping whatever the channel played. Returns the channel, 0 when nothing
// started (no sound, bad channel, no channel free).
int play(const SoundHandle& s, const PlayOptions& opts = {});

// channel 0 means every channel.
void stop(int channel);
void stopAll();
void pause(int channel);
void resume(int channel);
void fadeOut(int channel, double ms);
void setVolume(int channel, double volume);  // 0..1, kept by the channel across plays
double getVolume(int channel);
// One gain over every channel (a player's volume setting): a channel is heard at its own volume
// times this. getVolume and channelInfo report the channel's own volume.
void setMasterVolume(double volume);  // 0..1
double masterVolume();

bool isChannelActive(int channel);   // playing or paused
bool isChannelPlaying(int channel);  // playing and not paused
bool isChannelPaused(int channel);
// The lowest channel from `from` on that is not active; the music channel is never offered unless
// asked for. 0 when all are busy.
int findFreeChannel(int from = 2);

struct ChannelInfo {
  bool active = false, paused = false;
  SoundHandle sound;       // the sound last started on the channel while it is active
  double volume = 1;       // the channel's volume
  double heardVolume = 1;  // that times the master volume, as the backend plays it
  double fadeGain = 1;     // 0..1 from a fade in or out in progress
  bool fadingOut = false;  // a fade out is under way: the channel ends when it is over
  double positionMs = -1;  // position in the current pass (virtual channels only)
  int loopsLeft = 0;       // passes still to come after this one; -1 for ever
};
ChannelInfo channelInfo(int channel);

}  // namespace eng::audio
