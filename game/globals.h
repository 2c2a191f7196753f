// The game's shared globals: created at start-up in a fixed order, alive until exit.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class SoundRegistry;
}
class SaveData;        // game/scene/data/data_manager.h
class GameState;       // game/scene/data/game.h
class SoundCatalogue;  // game/scene/helper/sound_list.h
class ImageCatalogue;  // game/scene/helper/image.h

// Screen metrics, fixed at start-up (game/config.h computes them from the engine's).
extern double screenW, screenH, centerX, centerY, L, R, Ceiling, Bottom, realW, realH;

extern double ratio;
extern bool gameRemoved;
extern bool testMode;
extern std::string platformName;

extern SaveData* saveData;
extern eng::SoundRegistry* mySound;
extern SoundCatalogue* mySoundLoader;
extern GameState* Game;
extern ImageCatalogue* Image;

extern nlohmann::json TrainList;    // saved car list
extern nlohmann::json level_stars;  // best stars per level
extern nlohmann::json Info;         // default settings record
extern nlohmann::json GameInfo;     // persisted settings
