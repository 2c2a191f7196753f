// Level documents of laid-out courses, in the form the level runtime reads.
#pragma once

#include <string>

#include "course.h"

namespace levels {

std::string levelDocument(const Course& c);

}  // namespace levels
