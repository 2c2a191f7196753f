// The driving screen: the course, the child's car, the drive loop and the result overlays.
#pragma once

#include <memory>

#include "engine/scene/scene.h"

// Entry parameters: roadID (level number) and trainID (car number in the saved car list, from 1).
// Without parameters (restart, next level) the level and car come from Game.
std::unique_ptr<eng::Scene> newPlayingScene();
