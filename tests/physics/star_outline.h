// Random star-shaped outlines for the polygon and shape-checking tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/display/geometry.h"  // Required for: Point

// Points at sorted random angles and random distances from the origin: always a simple outline,
// often with deep notches.
inline std::vector<eng::Point> starOutline(std::mt19937& rng, int count, double rMin, double rMax) {
  std::uniform_real_distribution<double> angle(0, 2 * M_PI), radius(rMin, rMax);
  std::vector<double> angles(static_cast<size_t>(count));
  for (double& a : angles) a = angle(rng);
  std::sort(angles.begin(), angles.end());
  std::vector<eng::Point> pts;
  for (double a : angles) {
    double r = radius(rng);
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}
