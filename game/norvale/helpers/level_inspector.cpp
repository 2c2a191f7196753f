// The level inspector: what the runtime printed, the node tree, bodies, fixture parts and joints.
#include "game/norvale/helpers/level_inspector.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/physics/physics.h"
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
      break;
    case eng::ShapeKind::Segment:
      j["shape"] = "segment";
      j["points"] = f.points;
      break;
    default:
      j["shape"] = "polygon";
      j["points"] = f.points;
      break;
  }
  return j;
}

json bodyJson(const eng::DisplayObject& o, const std::vector<eng::FixtureDef>& parts) {
  eng::BodyPtr b = eng::bodyOf(o);
  if (!b) return nullptr;
  json fixtures = json::array();
  for (const auto& p : parts) fixtures.push_back(partJson(p));
  return {{"type", bodyTypeName(b->type())},
          {"bullet", b->isBullet()},
          {"fixedRotation", b->isFixedRotation()},
          {"gravityScale", b->gravityScale()},
          {"linearDamping", b->linearDamping()},
          {"angularDamping", b->angularDamping()},
          {"fixtures", fixtures}};
}

void walk(const eng::Group& g, int depth, json& nodes) {
  for (const auto& c : g.children()) {
    NVNode* n = nv_nodeOf(c.get());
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
    if (auto s = dynamic_cast<NVSprite*>(c.get())) {
      j["nvScaleWidth"] = s->nvScaleWidth;
      j["nvScaleHeight"] = s->nvScaleHeight;
      j["frame"] = s->shownSheetFrame;
      j["animation"] = s->animationName();
      j["body"] = bodyJson(*s, s->nvBodyParts);
    } else if (auto b = dynamic_cast<NVBezier*>(c.get())) {
      j["nvScaleWidth"] = b->xScale;
      j["nvScaleHeight"] = b->yScale;
      j["drawnSegments"] = b->drawnSegments();
      j["physicalSegments"] = std::count_if(
          b->nvBodyParts.begin(), b->nvBodyParts.end(),
          [](const eng::FixtureDef& f) { return f.shape == eng::ShapeKind::Segment; });
      j["body"] = bodyJson(*b, b->nvBodyParts);
    } else {
      j["nvScaleWidth"] = c->xScale;
      j["nvScaleHeight"] = c->yScale;
    }
    nodes.push_back(j);
    if (auto grp = dynamic_cast<const eng::Group*>(c.get())) walk(*grp, depth + 1, nodes);
  }
}

json pointJson(eng::Point p) { return {p.x, p.y}; }

}  // namespace

int inspectLevel(const std::string& file, const std::string& folder, std::ostream& out,
                 std::ostream& err) {
  std::vector<std::string> printed;
  NVPrintSink previous = nv_setPrintSink([&](const std::string& l) { printed.push_back(l); });
  if (!eng::physics::exists()) {
    eng::physics::start();
    eng::physics::pause();
  }
  auto loader = NorvaleLoader::initWithContentOfFile(file, folder);
  if (!loader->hasDocument()) {
    nv_setPrintSink(std::move(previous));
    for (const auto& l : printed) err << l << "\n";
    return 1;
  }
  loader->instantiateObjects();
  loader->removeBackgroundColor();
  for (const auto& s : loader->allSprites()) s->createPhysicObjectForSprite(s->spriteInfo);
  loader->createAllJoints();

  json nodes = json::array();
  if (loader->mainNVLayer) walk(*loader->mainNVLayer, 0, nodes);
  std::vector<NVJointPtr> joints;
  for (const auto& kv : loader->loadedJoints) joints.push_back(kv.second);
  std::sort(joints.begin(), joints.end(), [](const NVJointPtr& a, const NVJointPtr& b) {
    return a->nvUniqueName < b->nvUniqueName;
  });
  json jointList = json::array();
  for (const auto& j : joints) {
    json e = {{"uniqueName", j->nvUniqueName},
              {"kind", j->physicsJoint ? json(j->nvJointType) : json(nullptr)},
              {"spriteA", j->nvSpriteA ? json(j->nvSpriteA->nvUniqueName) : json(nullptr)},
              {"spriteB", j->nvSpriteB ? json(j->nvSpriteB->nvUniqueName) : json(nullptr)}};
    if (j->physicsJoint) {
      e["anchorA"] = pointJson(j->physicsJoint->anchorA());
      e["anchorB"] = pointJson(j->physicsJoint->anchorB());
    }
    jointList.push_back(e);
  }
  json summary = {
      {"mainLayer", loader->mainNVLayer ? json(loader->mainNVLayer->nvUniqueName) : json(nullptr)},
      {"nodes", nodes},
      {"joints", jointList}};
  loader->removeSelf();
  nv_setPrintSink(std::move(previous));
  summary["printed"] = printed;
  out << summary.dump(2) << "\n";
  return 0;
}

int inspectLevel(const std::string& file, const std::string& folder) {
  // Engine services print their own console lines on standard output; while the level is built
  // they go to standard error, so standard output holds the summary alone.
  std::ostringstream summary;
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  if (saved >= 0) ::dup2(STDERR_FILENO, STDOUT_FILENO);
  int status = inspectLevel(file, folder, summary, std::cerr);
  std::fflush(stdout);
  if (saved >= 0) {
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
  }
  std::cout << summary.str() << std::flush;
  return status;
}
