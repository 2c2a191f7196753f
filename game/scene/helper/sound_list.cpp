// Sound ids to registry names, with each id's default channel and volume.
#include "game/scene/helper/sound_list.h"

#include "engine/audio/audio.h"
#include "engine/audio/sound_registry.h"
#include "engine/files/folders.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/data/settings.h"

namespace {

// Maps sound ids to registry names and turns play, stop and fade requests by id into calls on the
// sound registry. Each request looks up its row with entry and the registry with registry(), and
// does nothing when either is missing. play also checks the parents' switches and fills in the
// row's default volume and channel. loadSounds hands the registry its files and streams under the
// same names, so it belongs before the first play.
std::map<int, SoundEntry> defaultSoundList() {
  auto fx = [](const char* name, std::optional<double> volume = std::nullopt) {
    return SoundEntry{name, SoundKind::Effect, std::nullopt, volume};
  };
  // Music rows share channel 1 by default, while effects name no channel and leave that choice to
  // the registry.
  auto music = [](const char* name, double volume) {
    return SoundEntry{name, SoundKind::Music, 1, volume};
  };
  return {
      {1, fx("button_1")},       {2, fx("button_1")},        {3, fx("button_2")},
      {4, fx("button_1")},       {5, fx("button_1")},        {6, fx("fanye")},
      {7, fx("button_2")},       {8, fx("button_4")},        {9, fx("button_4")},
      {10, fx("button_4")},      {11, fx("button_4")},       {12, fx("button_4")},
      {13, fx("props_13")},      {14, fx("props_13")},       {15, fx("button_5")},
      {21, fx("drawingMove")},   {22, fx("button_1")},       {29, music("cover", 0.7)},
      {31, music("night", 0.6)}, {32, fx("button_6")},       {33, fx("button_1")},
      {36, fx("delete", 0.5)},   {41, music("normal", 0.8)}, {51, fx("props_1", 1)},
      {52, fx("state", 0.5)},    {53, fx("drive", 0.5)},     {55, fx("fail2", 1)},
      {56, fx("win_color", 1)},  {57, fx("stars2", 0.5)},    {58, fx("trumpet", 1)},
      {59, fx("bat", 1)},
  };
}

std::string soundFile(const std::string& name) { return eng::pathFor("sound/" + name + ".mp3"); }

// Gives nullopt both for a missing key and for a value that is not a number, so a badly typed
// option counts as not given.
std::optional<double> number(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

}  // namespace

SoundCatalogue::SoundCatalogue(eng::SoundRegistry* registry)
    : soundList(defaultSoundList()), registry_(registry) {}

// Reads mySound at each call, so a catalogue built without a registry picks up the global one
// whenever it is set.
eng::SoundRegistry* SoundCatalogue::registry() const { return registry_ ? registry_ : mySound; }

// The pointer leads into soundList and holds only as long as that row is not erased.
const SoundEntry* SoundCatalogue::entry(int id) const {
  auto it = soundList.find(id);
  if (it == soundList.end()) {
    eng::print("No sound with id " + std::to_string(id));
    return nullptr;
  }
  return &it->second;
}

void SoundCatalogue::loadSounds() {
  eng::SoundRegistry* reg = registry();
  if (!reg) return;
  for (const auto& [id, e] : soundList) {
    if (e.name.empty()) continue;
    if (e.type == SoundKind::Effect) {
      reg->add(soundFile(e.name), e.name);
    } else if (e.type == SoundKind::Music) {
      const eng::SoundRegistry::Record* known = reg->record(e.name);
      // A stream already loaded is kept, so calling loadSounds again does not replace music that
      // may be playing. Effects are added again each time, and once per id where ids share a name.
      if (known && known->streaming && known->sound) continue;
      reg->addStream(eng::audio::loadStream(soundFile(e.name)), e.name);
    }
  }
}

int SoundCatalogue::play(int id) {
  // A named object is needed here, because the overload that does the work takes a reference it
  // can write to.
  nlohmann::json options = nlohmann::json::object();
  return play(id, options);
}

// Inside this body options has a name and so is an lvalue; the call picks the reference overload
// and does not recurse.
int SoundCatalogue::play(int id, nlohmann::json&& options) { return play(id, options); }

int SoundCatalogue::play(int id, nlohmann::json& options) {
  const SoundEntry* e = entry(id);
  eng::SoundRegistry* reg = registry();
  if (!e || !reg) return 0;
  // The parents' switches: what they turned off never starts.
  if (e->type == SoundKind::Music ? !musicOn() : !soundEffectsOn()) return 0;
  // Changes the caller's own object: anything but an object is replaced by an empty one, and the
  // defaults below are written into it.
  if (!options.is_object()) options = nlohmann::json::object();
  // The caller's value wins. Id 29 alone plays at 0.7 on channel 1; with volume 0.3 given it plays
  // at 0.3, still on channel 1.
  if (!options.contains("volume") && e->volume) options["volume"] = *e->volume;
  if (!options.contains("channel") && e->channel) options["channel"] = *e->channel;

  eng::SoundOptions o;
  o.volume = number(options, "volume");
  o.duration = number(options, "duration");
  if (auto ch = number(options, "channel")) o.channel = int(*ch);
  if (auto loops = number(options, "loops")) o.loops = int(*loops);
  // Set only when given, so otherwise the default fadein of SoundOptions stands.
  if (auto fade = number(options, "fadein")) o.fadein = *fade;
  return reg->play(e->name, o);
}

void SoundCatalogue::stop(int id) {
  const SoundEntry* e = entry(id);
  eng::SoundRegistry* reg = registry();
  // The registry goes by name, so ids that share one, such as 1 and 22 with "button_1", are
  // stopped together.
  if (e && reg) reg->stop(e->name);
}

void SoundCatalogue::fadeOut(int id, double ms) {
  const SoundEntry* e = entry(id);
  eng::SoundRegistry* reg = registry();
  if (e && reg) reg->fadeOut(e->name, ms);
}

// Gives the channel in the registry's record, not the row's default; nullopt when the id, the
// registry or the record is missing.
std::optional<int> SoundCatalogue::findTargetChannel(int id) const {
  const SoundEntry* e = entry(id);
  eng::SoundRegistry* reg = registry();
  if (!e || !reg) return std::nullopt;
  const eng::SoundRegistry::Record* r = reg->record(e->name);
  if (!r) return std::nullopt;
  return r->channel;
}
