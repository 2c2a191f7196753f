// Settings read defensively: a damaged record in memory reads as the defaults.
#include "game/scene/data/settings.h"

#include "engine/audio/audio.h"
#include "game/globals.h"
#include "game/scene/data/data_manager.h"

namespace {

// A value of the wrong type counts as missing: a stored 1 or "true" is not a boolean, so the
// default comes back.
bool flag(const char* key, bool def) {
  if (!GameInfo.is_object()) return def;
  auto it = GameInfo.find(key);
  return it != GameInfo.end() && it->is_boolean() ? it->get<bool>() : def;
}

}  // namespace

bool musicOn() { return flag("isMusic", true); }

bool soundEffectsOn() { return flag("soundEffects", true); }

double soundVolume() {
  if (!GameInfo.is_object()) return 1;
  auto it = GameInfo.find("volume");
  if (it == GameInfo.end() || !it->is_number()) return 1;
  const double v = it->get<double>();
  // Out-of-range numbers are clamped, 1.7 to 1 and -0.2 to 0; NaN fails both comparisons and gives
  // 0.
  return v >= 0 && v <= 1 ? v : (v > 1 ? 1 : 0);
}

bool changeSetting(const std::string& key, const nlohmann::json& value) {
  // Indexing an array or a number by key would throw, so such a record is first replaced by an
  // empty one.
  if (!GameInfo.is_object()) GameInfo = nlohmann::json::object();
  GameInfo[key] = value;
  return saveData && saveData->save("use.data", GameInfo);
}

void applySoundVolume() { eng::audio::setMasterVolume(soundVolume()); }
