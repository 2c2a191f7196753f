// A picture of a whole course as assembled (head, level, end side by side), hazards marked, for
// people to review a course without playing it.
#pragma once

#include <string>

#include "course.h"
#include "sheets.h"

namespace levels {

// Each next document starts this far before the right edge of the one before, as the game
// assembles a course.
constexpr double kDocumentOverlap = 5;

bool writeStrip(const Course& head, const Course& level, const Course& end,
                const std::vector<Sheet>& sheets, const std::string& file);

}  // namespace levels
