// The display tree as JSON, for scenario tests and QA.
#include "engine/headless/headless.h"
#include "engine/runtime/internal.h"

namespace eng {

// Builds a JSON picture of the display tree without changing it. dumpTree starts at the stage,
// node() calls itself for the children of groups and containers, and the root object then gains
// the screen metrics and the current scene's name.
static const char* kindName(Kind k) {
  switch (k) {
    case Kind::Group:
      return "group";
    case Kind::Container:
      return "container";
    case Kind::Image:
      return "image";
    case Kind::Sprite:
      return "sprite";
    case Kind::Rect:
      return "rect";
    case Kind::Circle:
      return "circle";
    case Kind::Line:
      return "line";
    case Kind::Text:
      return "text";
    case Kind::Snapshot:
      return "snapshot";
  }
  return "object";
}

static nlohmann::json node(const DisplayObject& o) {
  nlohmann::json j;
  j["type"] = kindName(o.kind);
  // A text object reports its text under "name", and its own name doesn't appear.
  j["name"] = o.kind == Kind::Text ? static_cast<const Text&>(o).text : o.name;
  j["x"] = o.x;
  j["y"] = o.y;
  j["xScale"] = o.xScale;
  j["yScale"] = o.yScale;
  j["rotation"] = o.rotation;
  j["alpha"] = o.alpha;
  j["isVisible"] = o.isVisible;
  Box b = o.contentBounds();
  // An object without an extent, such as a group with nothing in it, gets a zero-size box at its
  // origin in content coordinates, so "bounds" holds a position for it as well.
  if (b.empty()) {
    Point p = o.localToContent(0, 0);
    b = {p.x, p.y, p.x, p.y};
  }
  j["bounds"] = {{"xMin", b.xMin}, {"yMin", b.yMin}, {"xMax", b.xMax}, {"yMax", b.yMax}};
  // Only plain values: a test or QA reads a screen's state, not the records hung beside it.
  nlohmann::json fields = nlohmann::json::object();
  for (auto it = o.fields.begin(); it != o.fields.end(); ++it) {
    if (it->is_number() || it->is_string() || it->is_boolean()) fields[it.key()] = *it;
  }
  j["fields"] = std::move(fields);
  nlohmann::json kids = nlohmann::json::array();
  // The kind test guards the cast to Group. Other kinds get an empty array, so readers can rely on
  // "children" being there.
  if (o.kind == Kind::Group || o.kind == Kind::Container) {
    for (const auto& c : static_cast<const Group&>(o).children()) kids.push_back(node(*c));
  }
  j["children"] = std::move(kids);
  return j;
}

nlohmann::json dumpTree() {
  Runtime& r = rt();
  nlohmann::json j = node(stage());
  const ScreenMetrics& m = r.metrics;
  j["screenW"] = m.screenW;
  j["screenH"] = m.screenH;
  j["L"] = m.L;
  j["R"] = m.R;
  j["Ceiling"] = m.Ceiling;
  j["Bottom"] = m.Bottom;
  j["realW"] = m.realW;
  j["realH"] = m.realH;
  j["scene"] = r.currentScene;
  return j;
}

}  // namespace eng
