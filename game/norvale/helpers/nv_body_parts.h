// Body parts of level nodes through the physics shape checks before the body is made, so what a
// node records is what its body holds and every repair is reported under the node's name.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/physics.h"

// The parts the physics world takes for `given`: polygons split into convex pieces, slivers and
// zero-length segments left out. Each repair prints one line naming `kind` and `name`
// ("sprite", "curve").
std::vector<eng::FixtureDef> nv_checkedBodyParts(const std::vector<eng::FixtureDef>& given,
                                                 const std::string& kind, const std::string& name);
