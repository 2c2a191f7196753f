// The game's context and the named globals that point into it.
#include "game/globals.h"

#include "engine/audio/sound_registry.h"   // Required for: SoundRegistry (destroyed here)
#include "game/scene/data/data_manager.h"  // Required for: SaveData
#include "game/scene/data/game.h"          // Required for: GameState
#include "game/scene/helper/image.h"       // Required for: ImageCatalogue
#include "game/scene/helper/sound_list.h"  // Required for: SoundCatalogue

GameContext::GameContext() = default;
GameContext::~GameContext() = default;

namespace {

// One for the process, emptied between runs, so the references below never move.
GameContext& theContext() {
  static GameContext* c = new GameContext;
  return *c;
}

// Later members may use earlier ones while they go (the catalogues play through the registry).
void freeObjects(GameContext& c) {
  c.image.reset();
  c.game.reset();
  c.soundLoader.reset();
  c.sound.reset();
  c.saveData.reset();
}

void resetValues(GameContext& c) {
  c.screenW = 480, c.screenH = 320, c.centerX = 240, c.centerY = 160;
  c.L = 0, c.R = 480, c.Ceiling = 0, c.Bottom = 320, c.realW = 480, c.realH = 320;
  c.ratio = 0.234375;
  c.gameRemoved = false;
  c.testMode = false;
  c.platformName.clear();
  c.shapeMsg = nlohmann::json::object();
  c.trainMsgList = nlohmann::json::object();
  c.saveTrainMsg = nlohmann::json::object();
  c.trainList = nlohmann::json::array();
  c.levelStars = nlohmann::json::array();
  c.info = nlohmann::json::object();
  c.gameInfo = nlohmann::json::object();
}

}  // namespace

GameContext& gameContext() { return theContext(); }

GameContext& openGameContext() {
  closeGameContext();
  resetValues(theContext());
  return theContext();
}

void pointGlobalsIntoContext() {
  GameContext& c = theContext();
  saveData = c.saveData.get();
  mySound = c.sound.get();
  mySoundLoader = c.soundLoader.get();
  Game = c.game.get();
  Image = c.image.get();
}

void closeGameContext() {
  GameContext& c = theContext();
  // Only the globals that still point at the context's objects let go; a test's own stay.
  if (saveData == c.saveData.get()) saveData = nullptr;
  if (mySound == c.sound.get()) mySound = nullptr;
  if (mySoundLoader == c.soundLoader.get()) mySoundLoader = nullptr;
  if (Game == c.game.get()) Game = nullptr;
  if (Image == c.image.get()) Image = nullptr;
  freeObjects(c);
}

double& screenW = theContext().screenW;
double& screenH = theContext().screenH;
double& centerX = theContext().centerX;
double& centerY = theContext().centerY;
double& L = theContext().L;
double& R = theContext().R;
double& Ceiling = theContext().Ceiling;
double& Bottom = theContext().Bottom;
double& realW = theContext().realW;
double& realH = theContext().realH;

double& ratio = theContext().ratio;
bool& gameRemoved = theContext().gameRemoved;
bool& testMode = theContext().testMode;
std::string& platformName = theContext().platformName;

SaveData* saveData = nullptr;
eng::SoundRegistry* mySound = nullptr;
SoundCatalogue* mySoundLoader = nullptr;
GameState* Game = nullptr;
ImageCatalogue* Image = nullptr;

nlohmann::json& ShapeMsg = theContext().shapeMsg;
nlohmann::json& TrainMsgList = theContext().trainMsgList;
nlohmann::json& SaveTrainMsg = theContext().saveTrainMsg;
nlohmann::json& TrainList = theContext().trainList;
nlohmann::json& level_stars = theContext().levelStars;
nlohmann::json& Info = theContext().info;
nlohmann::json& GameInfo = theContext().gameInfo;
