// The home screen: the night cover, its cars on the hill, and the ways into the game.
#pragma once

#include <memory>

#include "engine/scene/scene.h"

std::unique_ptr<eng::Scene> newHomeScene();
