// Name-keyed sounds on top of the channel model.
#include "engine/audio/sound_registry.h"

#include "engine/runtime/runtime.h"

namespace eng {

void SoundRegistry::add(const std::string& fullPath, const std::string& name) {
  auto it = records_.find(name);
  // Registering the same file again under its name keeps the loaded sound. A different path, or a
  // name that held a stream, goes on to load.
  if (it != records_.end() && !it->second.streaming && it->second.path == fullPath) return;
  Record& r = records_[name];
  r.sound = audio::loadSound(fullPath);
  r.path = fullPath;
  r.streaming = false;
}

void SoundRegistry::addStream(const audio::SoundHandle& stream, const std::string& name) {
  Record& r = records_[name];
  r.sound = stream;
  r.path.clear();
  r.streaming = true;
}

int SoundRegistry::play(const std::string& name, const SoundOptions& opts) {
  auto it = records_.find(name);
  if (it == records_.end()) {
    print("Sound not registered: " + name);
    return 0;
  }
  Record& r = it->second;
  if (!r.sound) return 0;
  audio::SoundHandle sound = r.sound;
  audio::PlayOptions po;
  po.channel = opts.channel.value_or(0);
  if (audio::isStream(sound)) {
    if (po.channel == 0) po.channel = audio::kMusicChannel;
    // Streams can play only on the music channel, so for any other channel the file is loaded
    // whole once and kept in the record for later plays.
    if (po.channel != audio::kMusicChannel) {
      if (!r.wholeCopy) r.wholeCopy = audio::loadSound(audio::soundPath(sound));
      sound = r.wholeCopy;
      if (!sound) return 0;
    }
  } else if (po.channel == 0) {
    // Picked here instead of in audio::play because the volume below needs the channel number
    // first.
    po.channel = audio::findFreeChannel();
  }
  if (po.channel == 0) return 0;
  po.loops = opts.loops;
  po.durationMs = opts.duration.value_or(-1);
  po.fadeinMs = opts.fadein;
  // Set before play, which starts the sound at the channel's stored volume. Without an option it
  // returns to 1, so the sound does not inherit what an earlier one left.
  audio::setVolume(po.channel, opts.volume.value_or(1));
  int ch = audio::play(sound, po);
  if (ch != 0) r.channel = ch;
  return ch;
}

// Only the last channel used is remembered, and another sound may have taken it since, so the
// handle there must match this record's sound or whole copy.
int SoundRegistry::channelPlaying(const std::string& name) const {
  auto it = records_.find(name);
  if (it == records_.end() || !it->second.channel || !it->second.sound) return 0;
  int ch = *it->second.channel;
  // Binding to a member of the returned temporary keeps that whole ChannelInfo alive as long as
  // the reference.
  const audio::SoundHandle& playing = audio::channelInfo(ch).sound;
  return playing && (playing == it->second.sound || playing == it->second.wholeCopy) ? ch : 0;
}

void SoundRegistry::stop(const std::string& name) {
  if (int ch = channelPlaying(name)) audio::stop(ch);
}

void SoundRegistry::fadeOut(const std::string& name, double ms) {
  if (int ch = channelPlaying(name)) audio::fadeOut(ch, ms);
}

const SoundRegistry::Record* SoundRegistry::record(const std::string& name) const {
  auto it = records_.find(name);
  return it == records_.end() ? nullptr : &it->second;
}

}  // namespace eng
