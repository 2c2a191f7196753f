// The game's shared globals: one context owns what a run of the game keeps, from start-up to the
// end of the run, and the named globals point into it.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class SoundRegistry;
}
class SaveData;        // game/scene/data/data_manager.h
class GameState;       // game/scene/data/game.h
class SoundCatalogue;  // game/scene/helper/sound_list.h
class ImageCatalogue;  // game/scene/helper/image.h

// Everything one run of the game owns. Start-up opens a fresh one; the end of the run closes it,
// freeing its objects (the plain values stay readable until the next start-up), so a second run
// in the same process starts clean and nothing leaks.
struct GameContext {
  GameContext();
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  double screenW = 480, screenH = 320, centerX = 240, centerY = 160;
  double L = 0, R = 480, Ceiling = 0, Bottom = 320, realW = 480, realH = 320;
  double ratio = 0.234375;
  bool gameRemoved = false;
  bool testMode = false;
  std::string platformName;

  std::unique_ptr<SaveData> saveData;
  std::unique_ptr<eng::SoundRegistry> sound;
  std::unique_ptr<SoundCatalogue> soundLoader;
  std::unique_ptr<GameState> game;
  std::unique_ptr<ImageCatalogue> image;

  nlohmann::json shapeMsg = nlohmann::json::object();
  nlohmann::json trainMsgList = nlohmann::json::object();
  nlohmann::json saveTrainMsg = nlohmann::json::object();
  nlohmann::json trainList = nlohmann::json::array();
  nlohmann::json levelStars = nlohmann::json::array();
  nlohmann::json info = nlohmann::json::object();
  nlohmann::json gameInfo = nlohmann::json::object();
};

// The context of the current run (an empty one before the first start-up and after a run).
GameContext& gameContext();
// A fresh context for a run: what the last one held is freed and its values reset.
GameContext& openGameContext();
// Frees the context's objects and points the object globals that pointed at them at nothing.
void closeGameContext();
// Points the named object globals at what the context holds (after start-up fills it).
void pointGlobalsIntoContext();

// Screen metrics, fixed at start-up (game/config.h computes them from the engine's).
extern double &screenW, &screenH, &centerX, &centerY, &L, &R, &Ceiling, &Bottom, &realW, &realH;

extern double& ratio;
extern bool& gameRemoved;
extern bool& testMode;
extern std::string& platformName;

// The context's objects while a run holds them. Tests that build a part of the game on its own
// may point these at objects of their own.
extern SaveData* saveData;
extern eng::SoundRegistry* mySound;
extern SoundCatalogue* mySoundLoader;
extern GameState* Game;
extern ImageCatalogue* Image;

extern nlohmann::json& ShapeMsg;      // shape data of the design being saved
extern nlohmann::json& TrainMsgList;  // holds `trainMsg`, the car record template
extern nlohmann::json& SaveTrainMsg;  // car record of the design being made
extern nlohmann::json& TrainList;     // saved car list
extern nlohmann::json& level_stars;   // best stars per level
extern nlohmann::json& Info;          // default settings record
extern nlohmann::json& GameInfo;      // persisted settings
