// The gallery: every saved car, to drive again, delete or photograph.
#pragma once

#include <memory>

#include "engine/scene/scene.h"

std::unique_ptr<eng::Scene> newGalleryScene();
