// The level inspector reports what a course would build: the physics world's shapes, every line
// printed meanwhile, and the settings of sprites, bodies, curves and joints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/norvale/helpers/level_inspector.h"
#include "tests/norvale/nv_test_util.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Property-list text of a JSON value: objects are dictionaries, whole numbers integers.
void plist(const json& v, std::string& out) {
  if (v.is_object()) {
    out += "<dict>\n";
    // nlohmann's default object type iterates in key order, so the keys come out sorted and not in
    // the order in which the helpers below list them.
    for (auto it = v.begin(); it != v.end(); ++it) {
      out += "<key>" + it.key() + "</key>\n";
      plist(it.value(), out);
    }
    out += "</dict>\n";
  } else if (v.is_array()) {
    out += "<array>\n";
    for (const auto& e : v) plist(e, out);
    out += "</array>\n";
  } else if (v.is_boolean()) {
    out += v.get<bool>() ? "<true/>\n" : "<false/>\n";
  } else if (v.is_number_integer()) {
    // This test has to come before is_number, which is also true for integers. It makes 1 an
    // <integer> and 1.0 a <real>, so callers choose the document's type by how they write the
    // number.
    out += "<integer>" + v.dump() + "</integer>\n";
  } else if (v.is_number()) {
    out += "<real>" + v.dump() + "</real>\n";
  } else {
    // Whatever is left must be a string; get throws on a null. The text is written without
    // escaping, so names and values must not contain markup characters such as & or <.
    out += "<string>" + v.get<std::string>() + "</string>\n";
  }
}

std::string plistDocument(const json& root) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
  plist(root, s);
  return s + "</plist>\n";
}

// Gives a complete fixture without a geometry; the caller's object adds one, such as a width and
// height or a list of polygons, and may replace any default.
json fixture(json shape) {
  json f = {{"Name", "f"},       {"Tag", 0},         {"Category", 1},   {"Mask", 65535},
            {"Group", 0},        {"Density", 1.0},   {"Friction", 0.5}, {"Restitution", 0.0},
            {"IsSensor", false}, {"IsCircle", false}};
  f.update(shape);
  return f;
}

// Builds a full sprite node on a sheet, with a 40 x 20 box as its only shape. The last two
// arguments change single texture and physics settings; an empty {} arrives as null and leaves the
// defaults alone.
json sprite(const std::string& name, const std::string& sheet, json texture, json physic) {
  json tp = {{"Scale", "{1, 1}"},
             {"FlipX", false},
             {"FlipY", false},
             {"Angle", 0.0},
             {"Opacity", 1.0},
             {"IsDrawable", true},
             {"Position", "{100, 100}"},
             {"Color", "{{1, 1}, {1, 0}}"},
             {"ZOrder", 0},
             {"Tag", 0}};
  // update throws when its argument is no object, so the null made from {} has to be kept away
  // from it.
  if (texture.is_object()) tp.update(texture);
  json pp = {{"HandledByPX", false},
             {"Type", 0},
             {"FixedRot", false},
             {"IsBullet", false},
             {"CanSleep", true},
             {"LinearDamping", 0.0},
             {"AngularDamping", 0.0},
             {"AngularVelocity", 0.0},
             {"GravityScale", 1.0},
             {"LinearVelocity", "{0, 0}"},
             {"PX_ComplexShapes",
              json::array({fixture(
                  {{"NVWidth", 40.0}, {"NVHeight", 20.0}, {"NVShapePositionOffset", "{0, 0}"}})})}};
  // The merge is shallow: a PX_ComplexShapes given by the caller replaces the whole list, default
  // box included, and isn't appended to it.
  if (physic.is_object()) pp.update(physic);
  // The sheet name also gives the scene and image file names, so it must be one of the sheets
  // SetUp writes to disk.
  return {{"NodeType", "NVSprite"},        {"UniqueName", name},
          {"PXSpriteName", "box"},         {"PXSheetName", sheet},
          {"PXSceneName", sheet + ".pxs"}, {"SheetImage", sheet + ".png"},
          {"TextureProperties", tp},       {"PhysicProperties", pp}};
}

// Unlike a sprite, a curve keeps its unique name inside TextureProperties, and its physics key is
// spelled PhysicsProperties, not PhysicProperties.
json curve(const std::string& name, json curves) {
  return {{"NodeType", "NVBezier"},
          {"TextureProperties",
           {{"UniqueName", name},
            {"Tag", 0},
            {"ZOrder", 0},
            {"IsDrawable", true},
            {"IsSimpleLine", true},
            {"LineWidth", 3.0},
            {"LineColor", "{{0.5, 0.25}, {1, 0}}"},
            {"Curves", curves}}},
          {"PhysicsProperties",
           {{"Type", 0},
            {"Density", 1.0},
            {"Friction", 0.5},
            {"Restitution", 0.0},
            {"Category", 1},
            {"Mask", 65535},
            {"Group", 0},
            {"FixedRot", false},
            {"IsSensor", false}}}};
}

// The control points lie on the end points, so the cubic is a straight line from one to the other.
json straight(const std::string& from, const std::string& to) {
  return {
      {"StartPoint", from}, {"StartControlPoint", from}, {"EndControlPoint", to}, {"EndPoint", to}};
}

// Wraps the children in one layer inside an otherwise complete document. It carries the
// CreatedWith entry that readable documents need, and has no joints and no parallax.
json level(json children) {
  return {{"Author", "Orrin Tavel"},
          {"CreatedWith", "Norvale"},
          {"ScenePreference",
           {{"SafeFrame", "{480, 320}"},
            {"GameWorld", "{{240, 160}, {480, 320}}"},
            {"BackgroundColor", "{{0, 0}, {0, 0}}"}}},
          {"Gravity", "{0, -10}"},
          {"PARALLAX_INFO", json::array()},
          {"JOINTS_INFO", json::array()},
          {"NODES_INFO", json::array({{{"NodeType", "NVLayer"},
                                       {"UniqueName", "MAIN_LAYER"},
                                       {"ZOrder", 0},
                                       {"Children", children}}})}};
}

// SetUp makes a picture and a sheet file for each name, courseVariants an entry, and the first two
// cases below a sprite. A new name here therefore changes the expected node count, and the printed
// lines too if the default settings lack it. The last three are the ones the defaults don't know.
const std::vector<std::string> kRoadSheets = {
    "R-road_road", "R-road_road2", "R-road_stone", "R-road_stone2",      "R-road_wood",
    "R-road_prop", "R-road_scene", "R-road_owl",   "R-road_streetlights"};

// Having an entry for every sheet is what keeps the "no image variant" lines from being printed.
std::map<std::string, std::string> courseVariants() {
  std::map<std::string, std::string> m;
  for (const auto& k : kRoadSheets) m[k] = "";
  return m;
}

class Inspector : public NorvaleTest {
 protected:
  void SetUp() override {
    NorvaleTest::SetUp();
    // The prefix differs from the one used by the damaged document tests, so both can run in one
    // process without sharing a folder.
    dir = fs::temp_directory_path() / ("norvale_inspect_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Levels" / "sprites");
    // Every road sheet is the test picture with one sprite "box" on it.
    for (const auto& name : kRoadSheets) {
      fs::copy_file(testData() + "/Levels/sprites/objects.png",
                    dir / "Levels" / "sprites" / (name + ".png"),
                    fs::copy_options::overwrite_existing);
      // The frame of "box" covers the sheet's full 8 x 4 size. The scene file's name has to match
      // the PXSceneName that sprite() writes.
      json doc = {{"PX_ANIMATIONS_LIST", json::array()},
                  {"SHEETS_INFO",
                   json::array({{{"SheetName", name},
                                 {"SheetImage", name + ".png"},
                                 {"NpotSize", "{8, 4}"},
                                 {"Sheet_Sprites_Info",
                                  {{"box",
                                    {{"TextureProperties",
                                      {{"Frame", "{{0, 0}, {8, 4}}"}, {"Name", "box"}}}}}}}}})}};
      // The stream is a temporary, so each file is complete and closed before the next is written
      // and before a loader reads it.
      std::ofstream(dir / "Levels" / "sprites" / (name + ".pxs")) << plistDocument(doc);
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
    NorvaleTest::TearDown();
  }
  // Writes the document, runs the inspector on it and hands back the parsed report. A failed run
  // is recorded together with its error text; EXPECT is used because ASSERT can't return from a
  // function that gives back a value.
  json inspect(const json& doc, const std::map<std::string, std::string>& variants) {
    std::ofstream(dir / "Levels" / "doc.pnvs") << plistDocument(doc);
    std::ostringstream out, err;
    EXPECT_EQ(inspectLevel("doc.pnvs", {dir.string(), variants}, out, err), 0) << err.str();
    return json::parse(out.str());
  }
  // The result refers into the summary, which must outlive it. A missing name fails the test and
  // gives a reference to a null value.
  static const json& node(const json& summary, const std::string& name) {
    for (const auto& n : summary["nodes"])
      if (n["uniqueName"] == name) return n;
    // It is static so that the returned reference stays valid after the function ends.
    static const json none;
    ADD_FAILURE() << "no node " << name;
    return none;
  }
  fs::path dir;
};

struct DocumentCase {
  const char* what;
  json children;
  // Chooses the image map: true takes the full one from courseVariants(), false the one in
  // default-constructed settings.
  bool courseVariants;
  // The complete list of expected lines in order; an empty list demands that nothing was printed.
  std::vector<std::string> printed;
  // May be empty when the printed lines are all there is to check.
  std::function<void(const json&)> check;
};

TEST_F(Inspector, ReportsWhatTheBodiesGotAndEveryLine) {
  json everyRoadPiece = json::array();
  for (const auto& name : kRoadSheets) everyRoadPiece.push_back(sprite(name, name, {}, {}));
  everyRoadPiece.push_back(curve("ground", json::array({straight("{0, 300}", "{480, 300}")})));
  // An L: the 40 x 40 square around the origin without the quarter where x is above 0 and y below
  // 0. The inward corner at (0, 0) makes it concave.
  const json concave =
      json::array({"{-20, 20}", "{20, 20}", "{20, 0}", "{0, 0}", "{0, -20}", "{-20, -20}"});
  // The first two cases use the same children and differ only in the image map, so the three lines
  // of the second come from the missing entries alone.
  const std::vector<DocumentCase> cases = {
      {"a course document of every road piece prints nothing",
       everyRoadPiece,
       true,
       {},
       [](const json& s) { EXPECT_EQ(s["nodes"].size(), 10u); }},
      {"the runtime's own six-key map misses the scenery sheets",
       everyRoadPiece,
       false,
       {"Norvale: no image variant for R-road_scene; the plain image is used",
        "Norvale: no image variant for R-road_owl; the plain image is used",
        "Norvale: no image variant for R-road_streetlights; the plain image is used"},
       nullptr},
      {"a concave outline is reported as its convex pieces",
       json::array({sprite(
           "L", "R-road_stone", {},
           {{"PX_ComplexShapes", json::array({fixture({{"Fixture", json::array({concave})}})})}})}),
       true,
       {"Norvale: shape 1 of sprite L: concave polygon split; made of 2 convex pieces"},
       [](const json& s) {
         const json& f = node(s, "L")["body"]["fixtures"];
         ASSERT_EQ(f.size(), 2u);
         // Adds up twice the signed area of each piece by the shoelace formula. The sign is
         // dropped only from the total, so the pieces must wind the same way or their areas would
         // cancel out.
         double area = 0;
         for (const auto& piece : f) {
           const auto& p = piece["points"];
           for (size_t i = 0; i < p.size(); i += 2) {
             // The remainder leads from the last corner back to the first: with 8 numbers, i = 6
             // gives k = 0.
             size_t k = (i + 2) % p.size();
             area += p[i].get<double>() * p[k + 1].get<double>() -
                     p[k].get<double>() * p[i + 1].get<double>();
           }
         }
         EXPECT_NEAR(std::abs(area) / 2, 1200, 1e-3);  // three of the four 20 x 20 squares
       }},
      {"a zero-length curve segment is left out",
       json::array({curve("ramp", json::array({straight("{0, 300}", "{200, 250}"),
                                               straight("{200, 250}", "{200, 250}")}))}),
       true,
       {"Norvale: shape 2 of curve ramp: segment without length, left out"},
       [](const json& s) {
         const json& c = node(s, "ramp");
         // The curve has two entries, but the second starts and ends at (200, 250). Only the first
         // becomes a physics segment, with its two end points as given.
         EXPECT_EQ(c["physicalSegments"], 1);
         EXPECT_EQ(c["body"]["fixtures"][0]["points"], json({0.0, 300.0, 200.0, 250.0}));
         EXPECT_EQ(c["lineWidth"], 3.0);
         // The document's four numbers are reported as three; the last one is left out.
         EXPECT_EQ(c["lineColor"], json({0.5, 0.25, 1.0}));
       }},
      {"a sprite's settings",
       json::array({sprite("moving", "R-road_wood",
                           {{"Scale", "{2, 0.5}"},
                            {"Opacity", 0.5},
                            {"Color", "{{1, 0.5}, {0.25, 0}}"},
                            {"Tag", 2}},
                           {{"Type", 2},
                            {"CanSleep", false},
                            {"LinearVelocity", "{30, -60}"},
                            {"AngularVelocity", 45.0}})}),
       true,
       {},
       [](const json& s) {
         const json& n = node(s, "moving");
         EXPECT_EQ(n["xScale"], 2.0);
         EXPECT_EQ(n["yScale"], 0.5);
         EXPECT_EQ(n["opacity"], 0.5);
         EXPECT_EQ(n["tint"], json({1.0, 0.5, 0.25}));
         EXPECT_EQ(n["tag"], 2.0);
         const json& b = n["body"];
         EXPECT_EQ(b["type"], "dynamic");
         EXPECT_EQ(b["sleepingAllowed"], false);
         // Velocities are compared with a tolerance because they are read from the body, which
         // holds them in single precision.
         EXPECT_NEAR(b["linearVelocity"][0].get<double>(), 30, 1e-3);
         EXPECT_NEAR(b["linearVelocity"][1].get<double>(), -60, 1e-3);
         EXPECT_NEAR(b["angularVelocity"].get<double>(), 45, 1e-3);
         // The 40 x 20 box at the sprite's scale, in the physics world's single precision.
         const json& p = b["fixtures"][0]["points"];
         ASSERT_EQ(p.size(), 8u);
         for (size_t i = 0; i < p.size(); i += 2) {
           // Corners lie on either side of the centre and their order doesn't matter here, hence
           // the absolute value. Half the width is 40 x 2 / 2 = 40, half the height 20 x 0.5 / 2 =
           // 5.
           EXPECT_NEAR(std::abs(p[i].get<double>()), 40, 1e-4);
           EXPECT_NEAR(std::abs(p[i + 1].get<double>()), 5, 1e-4);
         }
       }},
  };
  for (const auto& c : cases) {
    // Names the case in each failure message, since all cases share the same lines of code.
    SCOPED_TRACE(c.what);
    json s = inspect(level(c.children), c.courseVariants
                                            ? courseVariants()
                                            : NorvaleSettingsTable{}.imagesSubfolder.value());
    // The whole list is compared, so one extra line fails a case just as a missing one does.
    EXPECT_EQ(s["printed"], json(c.printed));
    // Calling an empty std::function throws, so the case without a check must be skipped.
    if (c.check) c.check(s);
  }
}

// Tolerance for numbers that may have passed through the physics engine's single precision.
constexpr double kEps = 1e-3;

TEST_F(Inspector, JointSettingsAsThePartsWorkThemOut) {
  std::ostringstream out, err;
  ASSERT_EQ(inspectLevel("joints.pnvs", {testData(), {{"objects", ""}}}, out, err), 0);
  json s = json::parse(out.str());
  // Keyed by name, so the expectations below don't depend on the order of the report.
  std::map<std::string, json> joints;
  for (const auto& j : s["joints"]) joints[j["uniqueName"]] = j;
  // Sprite A stands at (100, 100) with scale 2 x 1, flipped: its anchor (4, 2) becomes (-8, 2);
  // sprite B at (200, 120) unscaled keeps (-3, 1). Motor speeds are negated.
  struct Expect {
    const char* joint;
    // Lists only the settings to compare; other keys in the report are ignored.
    json values;
  };
  // With the sprites' positions added, the anchors are (100 - 8, 100 + 2) = (92, 102) and (200 -
  // 3, 120 + 1) = (197, 121). The wheel whose motor is off has speed 0 but keeps its torque limit.
  // In these brace lists a pair starting with a string becomes a key and value, while a pair of
  // numbers such as {92, 102} stays an array.
  const std::vector<Expect> cases = {
      {"distance",
       {{"kind", "distance"},
        {"anchorA", {92, 102}},
        {"anchorB", {197, 121}},
        {"frequency", 2},
        {"dampingRatio", 0.5}}},
      {"pivot",
       {{"kind", "pivot"},
        {"anchorA", {92, 102}},
        {"motorEnabled", true},
        {"motorSpeed", -2},
        {"maxMotorTorque", 3},
        {"limitEnabled", true},
        {"lowerLimit", -30},
        {"upperLimit", 45}}},
      {"piston",
       {{"kind", "piston"},
        {"axis", {1, 0}},
        {"motorEnabled", true},
        {"motorSpeed", -2},
        {"maxMotorForce", 40},
        {"limitEnabled", true},
        {"lowerLimit", -5},
        {"upperLimit", 10}}},
      {"pulley",
       {{"kind", "pulley"},
        {"anchorA", {92, 102}},
        {"anchorB", {197, 121}},
        {"groundAnchorA", {100, 50}},
        {"groundAnchorB", {200, 60}},
        {"ratio", 1.5}}},
      {"wheel",
       {{"kind", "wheel"},
        {"frequency", 2},
        {"dampingRatio", 0.5},
        {"motorEnabled", true},
        {"motorSpeed", -20000},
        {"maxMotorTorque", 30000}}},
      {"wheeloff",
       {{"kind", "wheel"}, {"motorEnabled", false}, {"motorSpeed", 0}, {"maxMotorTorque", 30000}}},
      {"weld", {{"kind", "weld"}, {"anchorA", {92, 102}}}},
      {"friction", {{"kind", "friction"}, {"maxForce", 9}, {"maxTorque", 3}}},
      {"centre", {{"kind", "pivot"}, {"anchorA", {300, 100}}}},
      {"gear", {{"kind", nullptr}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.joint);
    // Stops before the lookup below, because operator[] on a map would quietly add a null entry
    // for a missing joint.
    ASSERT_TRUE(joints.count(c.joint));
    const json& j = joints[c.joint];
    for (auto it = c.values.begin(); it != c.values.end(); ++it) {
      SCOPED_TRACE(it.key());
      // Checked separately so that an expected null, as for the gear's kind, needs the key to be
      // present.
      ASSERT_TRUE(j.contains(it.key()));
      const json& got = j[it.key()];
      if (it.value().is_array()) {
        // The sizes must agree before the loop, which uses one index for both arrays.
        ASSERT_EQ(got.size(), it.value().size());
        for (size_t i = 0; i < got.size(); ++i)
          EXPECT_NEAR(got[i].get<double>(), it.value()[i].get<double>(), kEps);
      } else if (it.value().is_number()) {
        // Reading both sides as doubles lets an expected whole number such as 2 match a reported
        // fraction that is very close to it.
        EXPECT_NEAR(got.get<double>(), it.value().get<double>(), kEps);
      } else {
        // Strings, booleans and null have no tolerance and must be equal.
        EXPECT_EQ(got, it.value());
      }
    }
  }
  // Anchors come from the document's numbers, not back through the physics layer's floats.
  EXPECT_EQ(joints["distance"]["anchorA"], json({92.0, 102.0}));
}

}  // namespace
