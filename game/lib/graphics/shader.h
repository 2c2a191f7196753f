// The soft round brush dab: a square whose disc is solid in the middle and fades at the rim.
#pragma once

#include <memory>

#include "engine/display/snapshot.h"

// A square of side 2 * radius at (x, y) inside `parent`, filled with the soft disc "circle".
std::shared_ptr<eng::SoftDisc> newCircle(eng::Group* parent, double x, double y, double radius,
                                         double softness = 0.05);
