// Cubic curves sampled into 25 straight pieces, for drawing and for the ground's segments.
#include "game/norvale/nodes/nv_bezier.h"

#include <algorithm>
#include <cmath>

#include "game/norvale/helpers/nv_body_parts.h"

namespace {

// Turns a curve record of the document into a display group of straight line pieces and, unless
// its physics type is 3, tries to give it a body. TextureProperties holds the look and the cubic
// curves. PhysicsProperties holds the body settings, and the shapes come from TileVertices if
// there are any, otherwise from the same points the lines use. The parts pass through
// nv_checkedBodyParts before addBody gets them. Either dictionary may be missing: its values are
// then read from an empty one.
struct Curve {
  NVPoint p0, p1, p2, p3;
};

// The four weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125; t = 0 gives p0
// and t = 1 gives p3.
NVPoint at(const Curve& c, double t) {
  double u = 1 - t;
  double a = u * u * u, b = 3 * t * u * u, d = 3 * t * t * u, e = t * t * t;
  return {a * c.p0.x + b * c.p1.x + d * c.p2.x + e * c.p3.x,
          a * c.p0.y + b * c.p1.y + d * c.p2.y + e * c.p3.y};
}

// Both ends are included, so 25 pieces need 26 points, and curves that share an end point meet
// without a gap.
std::vector<NVPoint> samples(const Curve& c) {
  std::vector<NVPoint> s;
  s.reserve(NVBezier::kPiecesPerCurve + 1);
  for (int i = 0; i <= NVBezier::kPiecesPerCurve; ++i)
    s.push_back(at(c, static_cast<double>(i) / NVBezier::kPiecesPerCurve));
  return s;
}

bool finite(NVPoint p) { return nv_inRange(p.x) && nv_inRange(p.y); }

// Colour components are taken on a 0-255 scale and shown on the display's 0-1 scale.
float channel(double v) { return static_cast<float>(std::clamp(v * 255, 0.0, 1.0)); }

}  // namespace

// A piece with an end out of range is left out while the rest of the curve stays. The colour comes
// packed in a rect: origin.x, origin.y and size.width are its three components, and size.height is
// not read.
void NVBezier::createLineShape(NVBezier& node, NVPoint from, NVPoint to, const NVRect& color) {
  if (!finite(from) || !finite(to)) return;
  auto line = eng::newLine({{from.x, from.y}, {to.x, to.y}}, &node);
  line->strokeWidth = std::isfinite(node.nvLineWidth) ? std::max(0.0, node.nvLineWidth) : 0;
  line->setStrokeColor(channel(color.origin.x), channel(color.origin.y), channel(color.size.width),
                       1);
}

std::shared_ptr<NVBezier> NVBezier::bezierWithDictionary(const NVDictionaryPtr& info) {
  if (!info) return nullptr;
  static const NVDictionary empty;
  auto tpObj = info->objectForKey("TextureProperties");
  auto tpPtr = tpObj ? tpObj->dictValue() : nullptr;
  const NVDictionary& tp = tpPtr ? *tpPtr : empty;
  auto node = std::make_shared<NVBezier>();
  node->nvNodeType = "NVBezier";
  node->nvUniqueName = tp.objectForKey("UniqueName") ? tp.stringForKey("UniqueName") : "";
  node->name = node->nvUniqueName;  // physics lines name the object
  node->nvTag = tp.intForKey("Tag");
  node->nvZOrder = tp.floatForKey("ZOrder");
  node->nvLineWidth = tp.floatForKey("LineWidth");
  node->nvLineColor = tp.rectForKey("LineColor");
  const bool drawable = tp.boolForKey("IsDrawable");
  const bool simple = tp.boolForKey("IsSimpleLine");
  node->isVisible = drawable;
  nv_attachCustomClass(*node, *info);

  std::vector<Curve> curves;
  if (auto list = tp.arrayForKey("Curves")) {
    for (size_t i = 1; i <= list->count(); ++i) {
      auto c = list->dictAtIndex(static_cast<long>(i));
      if (!c) continue;
      curves.push_back({c->pointForKey("StartPoint"), c->pointForKey("StartControlPoint"),
                        c->pointForKey("EndControlPoint"), c->pointForKey("EndPoint")});
    }
  }

  if (drawable) {
    for (const auto& c : curves) {
      // A simple line goes straight from start point to end point and ignores the control points:
      // one piece instead of 25.
      if (simple) {
        createLineShape(*node, c.p0, c.p3, node->nvLineColor);
        continue;
      }
      auto s = samples(c);
      for (size_t k = 0; k + 1 < s.size(); ++k)
        createLineShape(*node, s[k], s[k + 1], node->nvLineColor);
    }
  }

  auto ppObj = info->objectForKey("PhysicsProperties");
  auto ppPtr = ppObj ? ppObj->dictValue() : nullptr;
  const NVDictionary& pp = ppPtr ? *ppPtr : empty;
  const int type = nv_kindNumber(pp.intForKey("Type"));
  // Type 3 means no body: the curve is returned with hasBody still false.
  if (type == 3) return node;

  eng::FixtureDef common;
  common.density = pp.floatForKey("Density");
  common.friction = pp.floatForKey("Friction");
  common.bounce = pp.floatForKey("Restitution");
  double cat = pp.intForKey("Category"), mask = pp.intForKey("Mask"), group = pp.intForKey("Group");
  // The range is tested before the cast, because converting a double that does not fit is
  // undefined; NaN fails the test too and gets the fallback. Signed and unsigned 32-bit values
  // both pass, and the low 16 bits are kept: -1 gives 0xFFFF, 65537 gives 1.
  auto bits = [](double v, uint16_t fallback) -> uint16_t {
    if (!(v >= -2147483648.0 && v <= 4294967295.0)) return fallback;
    return static_cast<uint16_t>(static_cast<int64_t>(v) & 0xFFFF);
  };
  common.filter.categoryBits = bits(cat, 0x0001);
  common.filter.maskBits = bits(mask, 0xFFFF);
  common.filter.groupIndex = (group >= -32768 && group <= 32767) ? static_cast<int16_t>(group) : 0;

  std::vector<eng::FixtureDef> parts;
  auto tilesObj = pp.objectForKey("TileVertices");
  auto tiles = tilesObj ? tilesObj->arrayValue() : nullptr;
  // Tiles take the place of the curves as body shapes; the curves then serve for drawing alone.
  if (tiles && tiles->count() > 0) {
    for (size_t i = 1; i <= tiles->count(); ++i) {
      auto poly = tiles->arrayAtIndex(static_cast<long>(i));
      if (!poly) continue;
      eng::FixtureDef part = common;
      part.shape = eng::ShapeKind::Polygon;
      for (size_t j = 1; j <= poly->count(); ++j) {
        NVPoint p = poly->pointAtIndex(static_cast<long>(j));
        // A dropped point leaves the part with fewer corners; judging what remains is left to
        // nv_checkedBodyParts.
        if (!finite(p)) continue;
        part.points.push_back(p.x);
        part.points.push_back(p.y);
      }
      parts.push_back(std::move(part));
    }
  } else {
    auto segment = [&](NVPoint from, NVPoint to) {
      if (!finite(from) || !finite(to)) return;
      eng::FixtureDef part = common;
      part.shape = eng::ShapeKind::Segment;
      part.points = {from.x, from.y, to.x, to.y};
      parts.push_back(std::move(part));
    };
    for (const auto& c : curves) {
      if (simple) {
        segment(c.p0, c.p3);
        continue;
      }
      auto s = samples(c);
      for (size_t k = 0; k + 1 < s.size(); ++k) segment(s[k], s[k + 1]);
    }
  }
  eng::BodyDef def;
  def.type = type == 1   ? eng::BodyType::Kinematic
             : type == 2 ? eng::BodyType::Dynamic
                         : eng::BodyType::Static;
  def.fixedRotation = pp.boolForKey("FixedRot");
  bool sensor = pp.boolForKey("IsSensor");
  for (auto& p : parts) p.isSensor = sensor;
  node->nvBodyShapes = nv_checkedBodyParts(parts, "curve", node->nvUniqueName);
  node->nvBodyParts = std::move(parts);
  // The physics layer turns a body given no parts into a box over the object, which a curve
  // without parts does not have: such a curve stays without a body.
  if (node->nvBodyShapes.empty()) {
    nv_print("Norvale: curve " + node->nvUniqueName + " has no shapes; no body");
    return node;
  }
  node->hasBody = eng::addBody(*node, def, node->nvBodyShapes) != nullptr;
  return node;
}

// Emptying nvNodeType makes nv_nodeOf stop treating the object as a level node, even while someone
// still holds a pointer to it.
void NVBezier::removeSelf() {
  if (removed()) return;
  nvNodeType.clear();
  nvUniqueName.clear();
  nvUserCustomInfo.reset();
  nvBodyParts.clear();
  nvBodyShapes.clear();
  eng::Group::removeSelf();
}
