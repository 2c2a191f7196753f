// The level inspector: what the runtime printed, the node tree, bodies as the physics world holds
// them, and joints with their settings.
#include "game/norvale/helpers/level_inspector.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/physics/physics.h"
#include "game/norvale/helpers/nv_level_context.h"
#include "game/norvale/nodes/norvale_loader.h"
#include "game/norvale/nodes/nv_bezier.h"

namespace {

using nlohmann::json;

const char* bodyTypeName(eng::BodyType t) {
  switch (t) {
    case eng::BodyType::Static:
      return "static";
    case eng::BodyType::Kinematic:
      return "kinematic";
    case eng::BodyType::Dynamic:
      return "dynamic";
  }
  return "static";
}

// A braced list of two numbers becomes a JSON array, not an object, because the library makes an
// object only when each element is itself a pair starting with a string. The point (3, 4) is
// written as [3, 4].
json pointJson(eng::Point p) { return {p.x, p.y}; }

json colorJson(const eng::Color& c) { return {c.r, c.g, c.b}; }

// Density, friction, bounce, sensor flag and filter are written for each part; the geometry keys
// depend on the shape. A circle has "radius" and "centre" and no "points", so a reader of the JSON
// has to look at "shape" first.
json partJson(const eng::FixtureDef& f) {
  json j = {{"density", f.density},
            {"friction", f.friction},
            {"bounce", f.bounce},
            {"sensor", f.isSensor},
            {"filter",
             {{"category", f.filter.categoryBits},
              {"mask", f.filter.maskBits},
              {"group", f.filter.groupIndex}}}};
  switch (f.shape) {
    case eng::ShapeKind::Circle:
      j["shape"] = "circle";
      j["radius"] = f.radius;
      j["centre"] = {f.x, f.y};
      break;
    case eng::ShapeKind::Segment:
      j["shape"] = "segment";
      j["points"] = f.points;
      break;
    case eng::ShapeKind::Chain:
      j["shape"] = "chain";
      j["points"] = f.points;
      break;
    // A shape kind without a case of its own above is reported as a polygon, with its points.
    default:
      j["shape"] = "polygon";
      j["points"] = f.points;
      break;
  }
  return j;
}

// Mixes two sources: type, damping, velocities and the like are read from the live body, while the
// fixtures come from the parts the node recorded. The two agree only as long as the node records
// the parts its body was really made with. An object without a body gives JSON null, even if parts
// are recorded.
json bodyJson(const eng::DisplayObject& o, const std::vector<eng::FixtureDef>& parts) {
  eng::BodyPtr b = eng::bodyOf(o);
  if (!b) return nullptr;
  json fixtures = json::array();
  for (const auto& p : parts) fixtures.push_back(partJson(p));
  return {
      {"type", bodyTypeName(b->type())},         {"bullet", b->isBullet()},
      {"fixedRotation", b->isFixedRotation()},   {"sleepingAllowed", b->isSleepingAllowed()},
      {"gravityScale", b->gravityScale()},       {"linearDamping", b->linearDamping()},
      {"angularDamping", b->angularDamping()},   {"linearVelocity", pointJson(b->linearVelocity())},
      {"angularVelocity", b->angularVelocity()}, {"fixtures", fixtures}};
}

// Lists the tree depth first, each parent before its children, in one flat array; "depth" is what
// lets a reader rebuild the nesting. The group passed in gets no entry itself, so the children of
// the main layer have depth 0 and their children depth 1.
void walk(const eng::Group& g, int depth, json& nodes) {
  for (const auto& c : g.children()) {
    NVNode* n = nv_nodeOf(c.get());
    // A child that is no level node is left out together with everything below it, because the
    // recursion at the end of the loop is skipped too.
    if (!n) continue;
    json j = {
        {"nodeType", n->nvNodeType},
        {"uniqueName", n->nvUniqueName},
        {"depth", depth},
        {"tag", n->nvTag},
        {"x", c->x},
        {"y", c->y},
        {"rotation", c->rotation},
        {"visible", c->isVisible},
        {"customClass", n->nvUserCustomInfo ? json(n->nvUserClassName) : json(nullptr)},
        {"properties", n->nvUserCustomInfo ? n->nvUserCustomInfo->properties() : json(nullptr)}};
    // Sprites keep the document's scale apart from the display scale, so both pairs are written.
    // The other two branches have only the display scale and write it under the nvScale keys,
    // which keeps those keys present on every entry.
    if (auto s = dynamic_cast<NVSprite*>(c.get())) {
      j["nvScaleWidth"] = s->nvScaleWidth;
      j["nvScaleHeight"] = s->nvScaleHeight;
      j["xScale"] = s->xScale;
      j["yScale"] = s->yScale;
      j["opacity"] = s->alpha;
      j["tint"] = colorJson(s->fill);
      j["width"] = s->width;
      j["height"] = s->height;
      j["image"] = s->myImageFile;
      j["frame"] = s->shownSheetFrame;
      j["animation"] = s->animationName();
      j["body"] = bodyJson(*s, s->nvBodyShapes);
    } else if (auto b = dynamic_cast<NVBezier*>(c.get())) {
      j["nvScaleWidth"] = b->xScale;
      j["nvScaleHeight"] = b->yScale;
      j["lineWidth"] = b->nvLineWidth;
      // The colour is stored in a rectangle: x, y and width are its three components, and the
      // height is not written.
      j["lineColor"] = {b->nvLineColor.origin.x, b->nvLineColor.origin.y,
                        b->nvLineColor.size.width};
      j["drawnSegments"] = b->drawnSegments();
      // Counts only the segment-shaped parts, so a curve whose body has three segments and one
      // polygon gives 3.
      j["physicalSegments"] = std::count_if(
          b->nvBodyShapes.begin(), b->nvBodyShapes.end(),
          [](const eng::FixtureDef& f) { return f.shape == eng::ShapeKind::Segment; });
      j["body"] = bodyJson(*b, b->nvBodyShapes);
    } else {
      j["nvScaleWidth"] = c->xScale;
      j["nvScaleHeight"] = c->yScale;
    }
    nodes.push_back(j);
    // Runs after the push, which keeps parents ahead of children, and applies to sprites and
    // curves as well if they are groups.
    if (auto grp = dynamic_cast<const eng::Group*>(c.get())) walk(*grp, depth + 1, nodes);
  }
}

// Names, tag and the two sprites are written even when the physics joint was not made. In that
// case "kind" is null and the entry ends there, since all the later settings need the physics
// joint.
json jointJson(const NVJoint& j) {
  json e = {{"uniqueName", j.nvUniqueName},
            {"tag", j.nvTag},
            {"kind", j.physicsJoint ? json(j.nvJointType) : json(nullptr)},
            {"spriteA", j.nvSpriteA ? json(j.nvSpriteA->nvUniqueName) : json(nullptr)},
            {"spriteB", j.nvSpriteB ? json(j.nvSpriteB->nvUniqueName) : json(nullptr)}};
  const eng::JointPtr& p = j.physicsJoint;
  if (!p) return e;
  e["anchorA"] = pointJson(j.worldAnchorA);
  // Each kind writes only the settings that it has; a weld adds nothing beyond "anchorA". Anchors
  // and axes come from the level joint, limits, motors and springs from the physics joint.
  switch (p->kind()) {
    case eng::JointKind::Distance:
      e["anchorB"] = pointJson(j.worldAnchorB);
      e["length"] = p->length();
      e["frequency"] = p->springFrequency();
      e["dampingRatio"] = p->springDampingRatio();
      break;
    case eng::JointKind::Pivot:
      e["motorEnabled"] = p->isMotorEnabled();
      e["motorSpeed"] = p->motorSpeed();
      e["maxMotorTorque"] = p->maxMotorTorque();
      e["limitEnabled"] = p->isLimitEnabled();
      e["lowerLimit"] = p->lowerLimit();
      e["upperLimit"] = p->upperLimit();
      break;
    case eng::JointKind::Piston:
      e["axis"] = pointJson(j.axis);
      e["motorEnabled"] = p->isMotorEnabled();
      e["motorSpeed"] = p->motorSpeed();
      e["maxMotorForce"] = p->maxMotorForce();
      e["limitEnabled"] = p->isLimitEnabled();
      e["lowerLimit"] = p->lowerLimit();
      e["upperLimit"] = p->upperLimit();
      break;
    case eng::JointKind::Pulley:
      e["anchorB"] = pointJson(j.worldAnchorB);
      e["groundAnchorA"] = pointJson(j.groundAnchorA);
      e["groundAnchorB"] = pointJson(j.groundAnchorB);
      e["ratio"] = p->ratio();
      break;
    case eng::JointKind::Wheel:
      e["axis"] = pointJson(j.axis);
      e["frequency"] = p->springFrequency();
      e["dampingRatio"] = p->springDampingRatio();
      e["motorEnabled"] = p->isMotorEnabled();
      e["motorSpeed"] = p->motorSpeed();
      e["maxMotorTorque"] = p->maxMotorTorque();
      break;
    case eng::JointKind::Weld:
      break;
    case eng::JointKind::Friction:
      e["maxForce"] = p->maxForce();
      e["maxTorque"] = p->maxTorque();
      break;
  }
  return e;
}

// Lines the engine prints on standard output while a level is built are caught in a temporary
// file, together with the level runtime's own (which go through the engine's console), in the
// order they were printed.
class ConsoleCatcher {
 public:
  ConsoleCatcher() {
    // Text still in the buffer was printed before the catching began. It has to leave now, or it
    // would end up in the temporary file.
    std::fflush(stdout);
    file_ = std::tmpfile();
    // The duplicate keeps the real output reachable while descriptor 1 points at the file. If
    // either the file or the duplicate cannot be had, saved_ stays -1, output is not redirected
    // and lines() returns an empty list.
    saved_ = file_ ? ::dup(STDOUT_FILENO) : -1;
    if (saved_ >= 0) ::dup2(::fileno(file_), STDOUT_FILENO);
  }
  // Gives standard output back when the scope is left before lines() was called, for example by an
  // exception.
  ~ConsoleCatcher() { release(); }
  // Ends the catching, so it can be called usefully once: the file is closed here and a second
  // call returns an empty list. Anything printed afterwards goes to the real output.
  std::vector<std::string> lines() {
    release();
    std::vector<std::string> out;
    if (!file_) return out;
    // The redirected descriptor shares its file position with file_, so after the printing the
    // position is at the end and reading has to go back to the start.
    std::rewind(file_);
    std::string line;
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
      if (c == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line.push_back(static_cast<char>(c));
      }
    }
    // Keeps a last line that has no newline: "a\nb" gives "a" and "b", while "a\n" gives just "a".
    if (!line.empty()) out.push_back(line);
    std::fclose(file_);
    file_ = nullptr;
    return out;
  }

 private:
  void release() {
    if (saved_ < 0) return;
    // Must come before the descriptor is switched back, or the lines still in the buffer would go
    // to the real output instead of the file.
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    // Marks the output as restored, so that the destructor does nothing after lines().
    saved_ = -1;
  }
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace

int inspectLevel(const std::string& file, const InspectOptions& opts, std::ostream& out,
                 std::ostream& err) {
  // With the engine's console as sink, the runtime's lines take the same way as the engine's own
  // and are caught in one sequence. The caller's sink is put back after the build.
  NVPrintSink previous = nv_setPrintSink({});
  NVLevelContext context;
  context.settings.imagesSubfolder = opts.imageVariants;
  // A world that already exists is used as it stands; one started here is left in place when the
  // function returns.
  if (!eng::physics::exists()) {
    eng::physics::start();
    eng::physics::pause();
  }
  json summary;
  bool loaded = false;
  std::vector<std::string> printed;
  {
    // Created before the loader, so that lines printed while the document is read are caught as
    // well.
    ConsoleCatcher console;
    auto loader = NorvaleLoader::initWithContentOfFile(file, opts.folder, context);
    loaded = loader->hasDocument();
    if (loaded) {
      loader->instantiateObjects();
      loader->removeBackgroundColor();
      // Bodies come before joints, because joints connect the bodies of sprites. The walk follows
      // both, so that it sees the finished level.
      for (const auto& s : loader->allSprites()) s->createPhysicObjectForSprite(s->spriteInfo);
      loader->createAllJoints();

      json nodes = json::array();
      if (loader->mainNVLayer) walk(*loader->mainNVLayer, 0, nodes);
      std::vector<NVJointPtr> joints;
      for (const auto& kv : loader->loadedJoints) joints.push_back(kv.second);
      // Sorting by name makes the order of the summary independent of the order in which the
      // loader's container yields the joints.
      std::sort(joints.begin(), joints.end(), [](const NVJointPtr& a, const NVJointPtr& b) {
        return a->nvUniqueName < b->nvUniqueName;
      });
      json jointList = json::array();
      for (const auto& j : joints) jointList.push_back(jointJson(*j));
      summary = {{"mainLayer",
                  loader->mainNVLayer ? json(loader->mainNVLayer->nvUniqueName) : json(nullptr)},
                 {"nodes", nodes},
                 {"joints", jointList}};
    }
    // Comes after the summary, which reads the live nodes and joints, and before lines(), so that
    // whatever the teardown prints is listed too.
    loader->removeSelf();
    printed = console.lines();
  }
  nv_setPrintSink(std::move(previous));
  if (!loaded) {
    for (const auto& l : printed) err << l << "\n";
    return 1;
  }
  summary["printed"] = printed;
  out << summary.dump(2) << "\n";
  return 0;
}

// The summary is collected first and printed in one go. When the document does not load it is
// empty, so standard output gets nothing and the caught lines go to standard error.
int inspectLevel(const std::string& file, const InspectOptions& opts) {
  std::ostringstream summary;
  int status = inspectLevel(file, opts, summary, std::cerr);
  std::cout << summary.str() << std::flush;
  return status;
}
