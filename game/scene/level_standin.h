// A plain level select stand-in: shows the car just made and keeps what it was opened with.
#pragma once

#include <memory>

#include "engine/scene/scene.h"

std::unique_ptr<eng::Scene> newLevelStandInScene();
