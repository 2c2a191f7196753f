// The car template picker: twelve templates on three swipeable pages.
#pragma once

#include <memory>

#include "engine/scene/scene.h"

std::unique_ptr<eng::Scene> newCourseScene();
