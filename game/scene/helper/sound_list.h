// The sound catalogue: every sound of the game by its id, registered at start-up and played by id.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace eng {
class SoundRegistry;
}

enum class SoundKind { Effect = 1, Music = 2 };  // loaded whole; streamed

struct SoundEntry {
  std::string name;  // the file is "sound/" + name + ".mp3" in the resources
  SoundKind type = SoundKind::Effect;
  std::optional<int> channel;
  std::optional<double> volume;
};

class SoundCatalogue {
 public:
  // registry: where the sounds are kept; nullptr means the global `mySound`, looked up per call.
  explicit SoundCatalogue(eng::SoundRegistry* registry = nullptr);

  void loadSounds();
  // options may hold volume, duration (ms), channel, loops (-1: until stopped) and fadein (ms);
  // the entry's volume, duration and channel are written into it where it has none. Returns the
  // channel the sound started on, 0 when nothing started (also when the settings turned music or
  // sound effects off).
  int play(int id);
  int play(int id, nlohmann::json& options);
  int play(int id, nlohmann::json&& options);
  void stop(int id);
  // Stops it over ms: a loop cut off at once clicks.
  void fadeOut(int id, double ms);
  // The channel the id's sound last started on, also after it ended.
  std::optional<int> findTargetChannel(int id) const;

  std::map<int, SoundEntry> soundList;

 private:
  eng::SoundRegistry* registry() const;
  const SoundEntry* entry(int id) const;
  eng::SoundRegistry* registry_;
};
