// Damaged documents: cut short, values of the wrong type, shapes physics cannot take. None of
// them may stop the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/norvale/helpers/level_inspector.h"
#include "tests/norvale/nv_test_util.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, so offsets worked out in this text are true
// offsets in the document. If the file can't be opened, the result is an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The search goes on behind the inserted text, so a replacement that contains what was searched
// for, as "{nan, " contains "{", is not replaced again and the loop ends. The text to find must
// not be empty: it would match at every position and the loop would not stop.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

class BadDocuments : public NorvaleTest {
 protected:
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's files.
  void SetUp() override {
    NorvaleTest::SetUp();
    dir = fs::temp_directory_path() / ("norvale_bad_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Levels" / "sprites");
    // overwrite_existing keeps a copy left behind by an earlier run from making this one throw.
    fs::copy(testData() + "/Levels/sprites", dir / "Levels" / "sprites",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    // With an error code remove_all reports failure without throwing, so the base class still gets
    // its TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
    NorvaleTest::TearDown();
  }
  // Loads, builds, gives every sprite its body and makes the joints, as a course does.
  std::unique_ptr<NorvaleLoader> assemble(const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it. Each call truncates the same file, so nothing of the
    // previous text remains.
    std::ofstream(dir / "Levels" / "doc.pnvs", std::ios::binary) << text;
    auto l = NorvaleLoader::initWithContentOfFile("doc.pnvs", dir.string(), *testContext());
    l->instantiateObjects();
    l->removeBackgroundColor();
    // A damaged document may leave no main layer, and looking up sprites without one prints a
    // message. Joints and the physics step still run in that case.
    if (l->mainNVLayer)
      for (const auto& s : l->allSprites()) s->createPhysicObjectForSprite(s->spriteInfo);
    l->createAllJoints();
    // One step makes the engine work with the new bodies and joints, so values it can't simulate
    // show up here, while the damaged document is still loaded.
    eng::physics::step();
    return l;
  }
  fs::path dir;
};

TEST_F(BadDocuments, CutShortAnywhere) {
  PrintCapture quiet;
  for (const char* name : {"basic.pnvs", "joints.pnvs"}) {
    const std::string full = readFile(testData() + "/Levels/" + name);
    // The header ends just after the closing tag of the CreatedWith value; 9 is the length of
    // "</string>".
    const size_t header = full.find("</string>", full.find("<key>CreatedWith</key>")) + 9;
    // The step allows at most 37 cuts for each document: 3700 bytes give a step of 101 and cuts at
    // 0, 101 and so on up to 3636. Adding 1 keeps the step above zero for a text shorter than 37
    // bytes.
    for (size_t cut = 0; cut < full.size(); cut += full.size() / 37 + 1) {
      auto l = assemble(full.substr(0, cut));
      // The comparison is strict: a text that ends exactly with the header's closing tag is still
      // expected to be refused.
      EXPECT_EQ(l->hasDocument(), cut > header) << name << " cut at " << cut;
      if (l->mainNVLayer) {
        // The whole of basic.pnvs gives 18 sprites, so a shortened copy may lose some but must not
        // gain any.
        EXPECT_LE(l->allSprites().size(), 18u);
      }
      l->removeSelf();
    }
  }
}

TEST_F(BadDocuments, ValuesOfTheWrongType) {
  PrintCapture quiet;
  const std::string full = readFile(testData() + "/Levels/basic.pnvs");
  struct Swap {
    // This is matched as plain text, not as a tag, so "real>" changes opening and closing tags
    // alike.
    const char* from;
    const char* to;
    bool readable;  // whether the header survives the damage
  };
  // Some swaps change only the type, others break the structure: "<integer>0</integer>" becomes
  // "<true/><x>0</true/><x>", and "{1, 1}" becomes "{nan, 1, 1}". The two unreadable rows hit what
  // the header needs: "string>" turns the CreatedWith value into a real, and "<dict>" changes
  // every dictionary's opening tag, the outermost included.
  const std::vector<Swap> swaps = {
      {"real>", "string>", true},
      {"integer>", "true/><x>", true},
      {"<true/>", "<string>yes</string>", true},
      {"string>", "real>", false},
      {"<array>", "<dict>", true},
      {"</array>", "</dict>", true},
      {"{", "{nan, ", true},
      {"</dict>", "", true},
      {"<dict>", "<array>", false},
      {"1, 1}", "0, 0}", true},
      {"1, 1}", "1e300, -1e300}", true},
      {"<integer>0</integer>", "<integer>1e308</integer>", true},
  };
  for (const auto& s : swaps) {
    auto l = assemble(replaceAll(full, s.from, s.to));
    EXPECT_EQ(l->hasDocument(), s.readable) << s.from;
    l->removeSelf();
  }
}

TEST_F(BadDocuments, ShapesAndNamesPhysicsAndFilesMustNotSee) {
  PrintCapture out;
  auto l = assemble(readFile(testData() + "/Levels/polys.pnvs"));
  ASSERT_TRUE(l->mainNVLayer);
  // Whole lines are compared, so a message with anything added or missing doesn't count.
  auto has = [&](const std::string& line) {
    return std::find(out.lines.begin(), out.lines.end(), line) != out.lines.end();
  };
  EXPECT_TRUE(has("Norvale: sprite flat has a zero scale; no body"));
  EXPECT_TRUE(
      has("ERROR: Please update to Pixmoor 1.8.1 and resave all your scenes. Body will "
          "be created without a shape."));
  EXPECT_TRUE(has("Norvale: curve nocurves has no shapes; no body"));
  EXPECT_FALSE(eng::bodyOf(*l->spriteWithUniqueName("flat")));
  EXPECT_TRUE(l->spriteWithUniqueName("huge")->nvBodyParts.empty());
  EXPECT_EQ(l->spriteWithUniqueName("oldformat")->nvBodyParts.size(), 1u);
  // Points are a flat list of x and y, so 40 numbers are twenty corners.
  EXPECT_EQ(l->spriteWithUniqueName("twenty")->nvBodyParts[0].points.size(), 40u);
  // A type that is no kind number gives a static body.
  EXPECT_EQ(eng::bodyOf(*l->spriteWithUniqueName("bigtype"))->type(), eng::BodyType::Static);
  EXPECT_FALSE(l->spriteWithUniqueName("escape"));
  // Both joints are in loadedJoints, or at() would throw; what differs is whether a physics joint
  // was made for the entry.
  EXPECT_TRUE(l->loadedJoints.at("j")->physicsJoint);
  EXPECT_FALSE(l->loadedJoints.at("huge")->physicsJoint);
  // Half a minute's worth of checks is not needed here: thirty steps simply run the bodies and the
  // joint that did get built, after the single step in assemble.
  for (int i = 0; i < 30; ++i) eng::physics::step();
  l->removeSelf();
}

TEST_F(BadDocuments, InspectorReportsRefusalsAndSummarisesLevels) {
  std::ostringstream out, err;
  // A refusal is told by the return value 1 and a line on the error stream, while the output
  // stream stays empty, so a reader of the output gets no half-written JSON.
  EXPECT_EQ(inspectLevel("nosuch.pnvs", {testData(), {{"objects", ""}}}, out, err), 1);
  EXPECT_EQ(err.str(), "NORVALE ERROR: Level file not found.\n");
  EXPECT_TRUE(out.str().empty());

  std::ostringstream json, none;
  ASSERT_EQ(inspectLevel("joints.pnvs", {testData(), {{"objects", ""}}}, json, none), 0);
  auto j = nlohmann::json::parse(json.str());
  EXPECT_EQ(j["mainLayer"], "MAIN_LAYER");
  ASSERT_EQ(j["nodes"].size(), 3u);
  const auto& a = j["nodes"][0];
  EXPECT_EQ(a["nodeType"], "NVSprite");
  EXPECT_EQ(a["uniqueName"], "A");
  // The sign carries the flip: sprite A has scale 2 and is flipped in x, which gives -2.
  EXPECT_EQ(a["nvScaleWidth"], -2.0);
  EXPECT_EQ(a["body"]["type"], "dynamic");
  ASSERT_EQ(a["body"]["fixtures"].size(), 1u);
  EXPECT_EQ(a["body"]["fixtures"][0]["points"].size(), 8u);
  // The joint is looked up by name, so the test doesn't depend on the order of the list.
  auto pivot = std::find_if(j["joints"].begin(), j["joints"].end(),
                            [](const nlohmann::json& e) { return e["uniqueName"] == "pivot"; });
  ASSERT_NE(pivot, j["joints"].end());
  EXPECT_EQ((*pivot)["kind"], "pivot");
  // Sprite A stands at x 100 and its anchor's x of 4 is multiplied by -2, so the anchor lies at
  // 100 - 8 = 92.
  EXPECT_NEAR((*pivot)["anchorA"][0].get<double>(), 92, 1e-3);
  EXPECT_EQ((*pivot)["spriteB"], "B");
  // An unknown joint type doesn't make the inspection fail: the return value is still 0, and the
  // complaint is found among the printed lines.
  const auto& printed = j["printed"];
  EXPECT_NE(std::find(printed.begin(), printed.end(), "Unknown joint type 7 in Norvale file."),
            printed.end());
}

}  // namespace
