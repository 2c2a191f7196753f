// Level body parts after the physics shape checks.
#include "game/norvale/helpers/nv_body_parts.h"

#include "game/norvale/helpers/nv_plist.h"  // Required for: nv_print

// Runs each given part through eng::checkShape and rebuilds the fixture list from the results. One
// part may give no fixture, one, or several when a polygon is split, so indexes in the result
// don't match those in the input. Messages count the given parts from 1.
std::vector<eng::FixtureDef> nv_checkedBodyParts(const std::vector<eng::FixtureDef>& given,
                                                 const std::string& kind, const std::string& name) {
  std::vector<eng::FixtureDef> out;
  out.reserve(given.size());
  for (size_t i = 0; i < given.size(); ++i) {
    const eng::FixtureDef& part = given[i];
    eng::CheckedShape cs = eng::checkShape(part);
    if (!cs.diagnostic.empty())
      nv_print("Norvale: shape " + std::to_string(i + 1) + " of " + kind + " " + name + ": " +
               cs.diagnostic);
    if (!cs.usable()) continue;
    // The copy carries density, friction, filter and the other settings over. Its points are
    // cleared because the checked ones are appended below.
    eng::FixtureDef common = part;
    common.points.clear();
    switch (cs.kind) {
      case eng::ShapeKind::Circle:
        common.shape = eng::ShapeKind::Circle;
        common.x = cs.centre.x;
        common.y = cs.centre.y;
        common.radius = cs.radius;
        out.push_back(std::move(common));
        break;
      case eng::ShapeKind::Segment:
      case eng::ShapeKind::Chain:
        common.shape = cs.kind;
        common.loop = cs.loop;
        // Points are stored flat as x, y pairs, so two points give four numbers.
        for (const eng::Point& p : cs.pieces[0]) {
          common.points.push_back(p.x);
          common.points.push_back(p.y);
        }
        out.push_back(std::move(common));
        break;
      default:
        for (const auto& piece : cs.pieces) {
          // Each convex piece becomes a fixture of its own with the same settings: a polygon cut
          // in three adds three fixtures.
          eng::FixtureDef poly = common;
          poly.shape = eng::ShapeKind::Polygon;
          for (const eng::Point& p : piece) {
            poly.points.push_back(p.x);
            poly.points.push_back(p.y);
          }
          out.push_back(std::move(poly));
        }
        break;
    }
  }
  return out;
}
