// A set of bodies taken as one rigid whole (a car of joined parts): where it stands and how to set
// it moving without pulling its joints apart.
#pragma once

#include <vector>

#include "engine/display/geometry.h"
#include "engine/physics/physics.h"

namespace eng {

// The bodies' common centre of mass (world units), how far their farthest solid fixture point
// lies from it, and the box round their solid fixtures.
struct BodiesSpread {
  Point centre;
  double reach = 0;
  Box box;
};
BodiesSpread spreadOf(const std::vector<BodyPtr>& bodies);

// Sets the bodies moving by so much more, alike: (vx, vy) units/s and a spin of `spin`
// degrees/s (clockwise on screen) about `centre`.
void addRigidMotion(const std::vector<BodyPtr>& bodies, Point centre, double vx, double vy,
                    double spin);

}  // namespace eng
