// What every node built from a level document carries besides its display object.
#pragma once

#include <string>

#include "game/norvale/custom_classes/nv_custom_classes.h"

class NVNode : public NVCustomClassFields {
 public:
  virtual ~NVNode() = default;
  std::string nvNodeType;  // "NVLayer", "NVBatch", "NVSprite" or "NVBezier"
  std::string nvUniqueName;
  double nvZOrder = 0;
  double nvTag = 0;
};

// Coordinates beyond this are no level's: the physics layer works in single precision, where such
// numbers overflow.
constexpr double kNVMaxCoordinate = 1e7;
inline bool nv_inRange(double v, double limit = kNVMaxCoordinate) {
  return v >= -limit && v <= limit;
}
// Settings are clamped into a range the physics layer can take.
inline double nv_bounded(double v, double limit = 1e9) {
  return v >= -limit && v <= limit ? v : (v > limit ? limit : (v < -limit ? -limit : 0));
}

// Whole-number view of a document number for switches; anything out of range counts as -1.
int nv_kindNumber(double n);
