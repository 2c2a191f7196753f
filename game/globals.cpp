// Storage for the game's shared globals (declared in game/globals.h).
#include "game/globals.h"

double screenW = 480, screenH = 320, centerX = 240, centerY = 160;
double L = 0, R = 480, Ceiling = 0, Bottom = 320, realW = 480, realH = 320;

double ratio = 0.234375;
bool gameRemoved = false;
bool testMode = false;
std::string platformName;

SaveData* saveData = nullptr;
eng::SoundRegistry* mySound = nullptr;
SoundCatalogue* mySoundLoader = nullptr;
GameState* Game = nullptr;
ImageCatalogue* Image = nullptr;

nlohmann::json TrainList = nlohmann::json::array();
nlohmann::json level_stars = nlohmann::json::array();
nlohmann::json Info = nlohmann::json::object();
nlohmann::json GameInfo = nlohmann::json::object();
