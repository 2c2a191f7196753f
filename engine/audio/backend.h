// The table every audio backend fills in: the mixer on a device, or virtual channels.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio.h"

namespace eng::audio {

struct Sound {
  virtual ~Sound() = default;
  std::string path;
  bool stream = false;
  double lengthMs = 0;
};

// Channels here are the game's numbers (1 .. kChannels). A stream arrives on kMusicChannel only.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  virtual SoundHandle load(const std::string& path, bool stream) = 0;
  virtual void start(int ch, const SoundHandle& s, const PlayOptions& o, double volume) = 0;
  virtual void stop(int ch) = 0;
  virtual void pause(int ch) = 0;
  virtual void resume(int ch) = 0;
  virtual void fadeOut(int ch, double ms) = 0;
  virtual void setVolume(int ch, double volume) = 0;
  virtual bool active(int ch) = 0;
  virtual bool paused(int ch) = 0;
  virtual void update(double dtMs) = 0;
  virtual ChannelInfo info(int ch) = 0;
};

// nullptr when no device opens (or only SDL's dummy one, whose wall-clock timing is no use).
std::unique_ptr<Backend> openMixerBackend();
std::unique_ptr<Backend> newVirtualBackend();

// Length of one pass of an MP3 or WAV file from its frame headers; < 0 when it cannot tell.
double probeLengthMs(const std::string& path);

}  // namespace eng::audio
