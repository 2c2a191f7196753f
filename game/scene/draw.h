// The designer: the child paints a car body, picks wheels, places stickers and saves the car.
#pragma once

#include <memory>

#include "engine/scene/scene.h"

// Opened as "scene.draw" with `courseId`, the template number 1 to 12.
std::unique_ptr<eng::Scene> newDrawScene();
