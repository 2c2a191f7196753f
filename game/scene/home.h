// The home screen.
#pragma once

#include <memory>

#include "engine/scene/scene.h"

std::unique_ptr<eng::Scene> newHomeScene();
