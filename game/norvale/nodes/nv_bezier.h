// Curves of a level: drawn line pieces and a chain of static segments, built at document place.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"  // Required for: eng::Group
#include "engine/physics/physics.h"
#include "game/norvale/helpers/nv_plist.h"
#include "game/norvale/nodes/nv_node.h"

class NVBezier : public eng::Group, public NVNode {
 public:
  double nvLineWidth = 0;
  NVRect nvLineColor;
  std::vector<eng::FixtureDef> nvBodyParts;   // the parts of the document, in order
  std::vector<eng::FixtureDef> nvBodyShapes;  // what the body holds after the shape checks
  bool hasBody = false;

  static constexpr int kPiecesPerCurve = 25;

  static std::shared_ptr<NVBezier> bezierWithDictionary(const NVDictionaryPtr& info);
  static void createLineShape(NVBezier& node, NVPoint from, NVPoint to, const NVRect& color);
  size_t drawnSegments() const { return numChildren(); }
  void removeSelf() override;
};
using NVBezierPtr = std::shared_ptr<NVBezier>;
