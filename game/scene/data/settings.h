// The settings as the screens read and change them: each change is written to "use.data" at once,
// so a kill or a browser reload right after it keeps it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

// All music, the menus' and the courses'.
bool musicOn();
bool soundEffectsOn();
// The one volume every sound plays at, 0 to 1.
double soundVolume();

// Sets the member of `GameInfo` and stores the record; false when it could not be written (the
// change then holds for this run).
bool changeSetting(const std::string& key, const nlohmann::json& value);

// The stored volume into the engine's master volume, so what plays follows the setting.
void applySoundVolume();
