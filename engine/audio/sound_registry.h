// Sounds kept by name: registered once, played and stopped by name, with a record per name of
// the channel it last started on.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/audio/audio.h"

namespace eng {

struct SoundOptions {
  std::optional<double> volume;    // applied to the channel; 1 when absent
  std::optional<double> duration;  // ms
  std::optional<int> channel;      // absent: a free channel
  int loops = 0;                   // -1: until stopped
  double fadein = 0;               // ms
};

class SoundRegistry {
 public:
  struct Record {
    audio::SoundHandle sound;  // nullptr when the file could not be loaded
    std::string path;          // "" for a stream registered from a handle
    bool streaming = false;
    std::optional<int> channel;  // where the name last started; kept after the sound ends
    // A stream plays on the music channel only; asked for another one, the name plays from this
    // copy loaded whole, on the channel the caller named.
    audio::SoundHandle wholeCopy;
  };

  // Loads a short sound whole. The same name again with the same file keeps what is loaded; with
  // another file it replaces it.
  void add(const std::string& fullPath, const std::string& name);
  // Keeps an already opened stream under the name.
  void addStream(const audio::SoundHandle& stream, const std::string& name);
  // Starts the name's sound on the caller's channel, or on a free one when none is named (a
  // stream: the music channel); returns that channel, 0 when the name has nothing to play.
  int play(const std::string& name, const SoundOptions& opts = {});
  // Stops the channel the name last started on, while that channel still plays the name's sound.
  void stop(const std::string& name);
  // The same, fading out over ms instead of stopping at once.
  void fadeOut(const std::string& name, double ms);

  const Record* record(const std::string& name) const;

 private:
  // The channel the name last started on while it still plays the name's sound; 0 otherwise.
  int channelPlaying(const std::string& name) const;
  std::map<std::string, Record> records_;
};

}  // namespace eng
