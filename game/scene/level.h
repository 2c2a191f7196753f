// Level select: twelve tombstones on two swipeable pages; won levels open the next one.
#pragma once

#include <memory>

#include "engine/scene/scene.h"

std::unique_ptr<eng::Scene> newLevelScene();
