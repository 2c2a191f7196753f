// The game's own courses: every document the level table names loads as a course loads it
// without a single printed line, all joints join two bodies, and every hazard can be touched.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/levels/level_config.h"
#include "game/norvale/helpers/level_inspector.h"

namespace {

using nlohmann::json;

TEST(Courses, EveryDocumentOfTheTableLoadsCleanly) {
  std::vector<std::string> docs = {headRow().level, endRow().level};
  for (int n = 1; n <= 12; ++n) docs.push_back(levelRow(n)->level);
  for (const auto& doc : docs) {
    SCOPED_TRACE(doc);
    std::ostringstream out, err;
    ASSERT_EQ(
        inspectLevel(doc, {GRUMBCAR_RES_DIR, levelType(levelTypeOf(1)).imagesSubfolder}, out, err),
        0)
        << err.str();
    const json s = json::parse(out.str());
    EXPECT_EQ(s["mainLayer"], "MAIN_LAYER");
    EXPECT_EQ(s["printed"], json::array());
    for (const auto& j : s["joints"]) {
      EXPECT_FALSE(j["kind"].is_null()) << j["uniqueName"];
      EXPECT_FALSE(j["spriteA"].is_null()) << j["uniqueName"];
      EXPECT_FALSE(j["spriteB"].is_null()) << j["uniqueName"];
    }
    bool hazards = false;
    for (const auto& n : s["nodes"]) {
      if (n["nodeType"] != "NVSprite") continue;
      if (n["tag"] == 1.0) {
        hazards = true;
        EXPECT_FALSE(n["body"].is_null()) << n["uniqueName"];
        EXPECT_NE(doc.rfind("levelhead", 0), 0u) << "a hazard in the head document";
      }
      EXPECT_EQ(n["depth"], 0) << n["uniqueName"];
    }
    // Only the first level has no hazard at all.
    if (doc != headRow().level && doc != endRow().level) {
      EXPECT_EQ(hazards, doc != levelRow(1)->level);
    }
  }
}

}  // namespace
