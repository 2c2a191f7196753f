// Every input that once broke a fuzz target is kept under fixtures/<target>/ and fed to it again,
// so the fault it found stays mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_targets.h"

namespace fs = std::filesystem;

namespace {

// Directory order is unspecified, so the paths are sorted to give the same sequence on each run. A
// missing folder yields an empty list and not an exception, and the callers treat that as a
// failure.
std::vector<fs::path> fixtures(const std::string& target) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(GRUMBCAR_FUZZ_FIXTURES) / target, ec))
    if (e.is_regular_file()) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void feedAll(const std::string& target, int (*fn)(const uint8_t*, size_t)) {
  const std::vector<fs::path> files = fixtures(target);
  // Without this an empty or misplaced folder would pass with nothing tested.
  ASSERT_FALSE(files.empty()) << "no fixtures for " << target;
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    const std::string bytes = bytesOf(f);
    EXPECT_EQ(fn(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

}  // namespace

TEST(FuzzFixtures, SavedCarsThatOnceBrokeDrivingOrTheGalleryAreBuiltShownAndDeleted) {
  const std::vector<fs::path> files = fixtures("car");
  ASSERT_FALSE(files.empty());
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    const std::string bytes = bytesOf(f);
    // Calls the outcome function and not fuzzCar, which would abort the whole test program on a
    // broken promise. Here each count is reported beside the file's name.
    const CarFuzzOutcome o =
        fuzzCarOutcome(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(o.built, o.records) << "cars built of the records driven";
    EXPECT_EQ(o.shown, o.listed) << "cars shown of the cars listed";
    // Three listed cars leave two, and an empty list stays at 0.
    EXPECT_EQ(o.afterDelete, std::max(o.listed - 1, 0)) << "cars left after one delete";
    EXPECT_TRUE(o.kept());
  }
}

// The target returning at all is the main check, since a crash would end the run.
TEST(FuzzFixtures, PicturesThatOnceBrokeTheReaderAreRefusedOrRead) {
  feedAll("picture", fuzzPicture);
}

TEST(FuzzFixtures, ScriptsThatOnceBrokeTheReaderAreReadOrRefused) { feedAll("script", fuzzScript); }
