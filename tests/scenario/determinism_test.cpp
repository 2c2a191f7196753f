// The same script and seed give the same run: the same tree, the same stored files, the same
// pixels. Anything that reads the wall clock or an unseeded random source breaks this.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "scenario.h"

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file the run left in its folder (the script aside), by its path relative to that folder.
std::map<std::string, std::string> outputsOf(const ScenarioRun& run) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(run.dir)) {
    if (!e.is_regular_file() || e.path().filename() == "script.txt") continue;
    out[fs::relative(e.path(), run.dir).string()] = bytesOf(e.path());
  }
  return out;
}

}  // namespace

TEST(Determinism, SameScriptAndSeedGiveTheSameDumpsFilesAndPixels) {
  const std::string script =
      "wait 1000\n"
      "shot logo.png\n"
      "dump logo.json\n"
      "wait 1900\n"
      "tap 60 250\n"
      "drag 1 60 200 400 120 300\n"
      "shot home.png\n"
      "dump home.json\n"
      "suspend\n"
      "wait 100\n";
  ScenarioRun first = runScenario("first", script, {"--seed", "7"});
  ScenarioRun second = runScenario("second", script, {"--seed", "7"});
  ASSERT_EQ(first.status, 0) << first.out;
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_EQ(first.dump("home.json").value("scene", ""), "scene.home");

  const auto a = outputsOf(first), b = outputsOf(second);
  for (const char* expected : {"logo.png", "logo.json", "home.png", "home.json", "docs/use.data",
                               "docs/car_list.data", "docs/level_stars.data"}) {
    ASSERT_TRUE(a.count(expected)) << expected;
    EXPECT_FALSE(a.at(expected).empty()) << expected;
  }
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [file, bytes] : a) {
    ASSERT_TRUE(b.count(file)) << file;
    EXPECT_TRUE(bytes == b.at(file)) << file << " differs between the two runs";
  }
  EXPECT_EQ(first.out, second.out);
}
