/*
 * Finds the script for a level, so level 3 reads "level03.solution"; a car's own file is tried
 * first, and a missing or empty one falls back to the course's shared file.
 */
#include "course_solution.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string readSolution(int level, const std::string& suffix) {
  char name[64];
  std::snprintf(name, sizeof name, "/level%02d", level);
  std::ifstream in(std::string(GRUMBCAR_LEVEL_DESCRIPTIONS) + name + suffix + ".solution");
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string courseSolution(int level, const std::string& car) {
  if (!car.empty())
    if (std::string own = readSolution(level, "." + car); !own.empty()) return own;
  return readSolution(level, "");
}
