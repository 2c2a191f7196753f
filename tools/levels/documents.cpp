// A course as a level document: one main layer of sprites, each with its own physic properties,
// and the joints between them.
#include "documents.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "plist_writer.h"
#include "sheets.h"

namespace levels {

namespace {

using nlohmann::json;

// Ten significant digits drop floating-point noise, so 0.1 + 0.2 prints as "0.3". Magnitudes under
// 1e-9 become a plain 0, which also turns a negative zero into "0" instead of "-0".
std::string n(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", std::abs(v) < 1e-9 ? 0.0 : v);
  return buf;
}

std::string pointText(double x, double y) { return "{" + n(x) + ", " + n(y) + "}"; }

// One convex outline becomes one shape, and the body's single density, friction, bounce, category
// and mask are repeated in each. The negated y turns (10, -4) into "{10, 4}"; a y of 0 becomes
// negative zero, which n() still prints as "0".
json fixture(const BodyDesc& b, const std::vector<Pt>& poly, int index) {
  json outline = json::array();
  // Outlines are stored y up.
  for (const Pt& p : poly) outline.push_back(pointText(p.x, -p.y));
  // "Fixture" is a list of outlines, so the single outline is wrapped in an array of its own.
  return {{"Name", "shape" + std::to_string(index)},
          {"Tag", 0},
          {"Category", b.category},
          {"Mask", b.mask},
          {"Group", 0},
          {"Density", b.density},
          {"Friction", b.friction},
          {"Restitution", b.bounce},
          {"IsSensor", b.sensor},
          {"Fixture", json::array({outline})}};
}

json physics(const BodyDesc& b) {
  // Type 3 means no body: only these two keys are written, and any polygons or damping in the
  // description are ignored.
  if (b.type == 3) return {{"HandledByPX", false}, {"Type", 3}};
  json shapes = json::array();
  // Shape names count from 1, so the first polygon is "shape1".
  for (size_t i = 0; i < b.polygons.size(); ++i)
    shapes.push_back(fixture(b, b.polygons[i], static_cast<int>(i + 1)));
  return {{"HandledByPX", false},
          {"Type", b.type},
          {"PX_ComplexShapes", shapes},
          {"FixedRot", false},
          {"IsBullet", false},
          {"CanSleep", true},
          {"LinearDamping", b.linearDamping},
          {"AngularDamping", b.angularDamping},
          {"AngularVelocity", 0.0},
          {"GravityScale", 1.0},
          {"LinearVelocity", "{0, 0}"}};
}

// Position and angle go out as the course holds them, y down and clockwise; only the body outlines
// inside physics() are flipped.
json spriteNode(const Sprite& s, int z) {
  json node = {{"NodeType", "NVSprite"},
               {"UniqueName", s.name},
               {"PXSpriteName", s.piece},
               {"PXSheetName", s.sheet},
               {"PXSceneName", sheetDocumentName(s.sheet)},
               {"SheetImage", s.sheet + ".png"},
               {"TextureProperties",
                {{"Scale", pointText(s.sx, s.sy)},
                 {"FlipX", false},
                 {"FlipY", false},
                 {"Angle", s.angle},
                 {"Opacity", 1.0},
                 {"IsDrawable", true},
                 {"Position", pointText(s.x, s.y)},
                 {"Color", "{{1, 1}, {1, 0}}"},
                 {"ZOrder", z},
                 {"Tag", s.tag}}},
               {"PhysicProperties", physics(s.body)}};
  // The key is left out entirely for still sprites. Each animated sprite gets the same animation,
  // whatever its piece.
  if (s.animated)
    node["AnimationsProperties"] = {{"AnimName", kOwlBlink}, {"AnimRepetitions", 0},
                                    {"AnimLoop", true},      {"AnimRestoreOriginalFrame", false},
                                    {"AnimSpeed", 0.1},      {"AnimAtStart", true}};
  return node;
}

// Anchors keep the course's y-down offsets, unlike the outlines in fixture(), so don't negate them
// here. Motor and limit keys are written for distance joints too, with whatever the description
// holds, by default off and zero.
json jointNode(const JointDesc& j) {
  return {{"UniqueName", j.name},
          {"Tag", 0},
          {"ObjectA", j.a},
          {"ObjectB", j.b},
          {"AnchorA", pointText(j.anchorA.x, j.anchorA.y)},
          {"AnchorB", pointText(j.anchorB.x, j.anchorB.y)},
          {"CenterOfMass", false},
          {"Type", j.type},
          {"Frequency", 0.0},
          {"Damping", 0.0},
          {"EnableMotor", j.motor},
          {"MotorSpeed", j.motorSpeed},
          {"MaxTorque", j.maxTorque},
          {"EnableLimit", j.limit},
          {"LowerAngle", j.lowerAngle},
          {"UpperAngle", j.upperAngle}};
}

}  // namespace

std::string levelDocument(const Course& c) {
  json children = json::array();
  int z = 0;
  // ZOrder follows the list position, so the first sprite gets 0 and lies furthest back.
  // Reordering the sprites changes what covers what.
  for (const auto& s : c.sprites) children.push_back(spriteNode(s, z++));
  json joints = json::array();
  for (const auto& j : c.joints) joints.push_back(jointNode(j));
  const Box b = courseBounds(c);
  // The world is written as centre, then size: a box from (-100, 0) to (300, 200) gives "{{100,
  // 100}, {400, 200}}".
  const std::string world = "{" + pointText((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2) + ", " +
                            pointText(b.x1 - b.x0, b.y1 - b.y0) + "}";
  json root = {{"Author", "Orrin Tavel"},
               {"CreatedWith", "Norvale"},
               {"ScenePreference",
                {{"SafeFrame", "{480, 320}"},
                 {"GameWorld", world},
                 {"BackgroundColor", "{{0, 0}, {0, 0}}"}}},
               {"Gravity", "{0, -10}"},
               {"PARALLAX_INFO", json::array()},
               {"JOINTS_INFO", joints},
               {"NODES_INFO", json::array({{{"NodeType", "NVLayer"},
                                            {"UniqueName", "MAIN_LAYER"},
                                            {"ZOrder", 0},
                                            {"Children", children}}})}};
  return plistDocument(root);
}

}  // namespace levels
