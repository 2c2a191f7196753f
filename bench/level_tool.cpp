// The level tool's whole run as the build runs it (every course laid out, its document, the nine
// sheets drawn, the strip pictures written), and its stages on their own: laying out and writing
// the documents, drawing the sheets, drawing one strip.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levels/course.h"
#include "tools/levels/documents.h"
#include "tools/levels/sheets.h"
#include "tools/levels/strip.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps two runs at the same time out of each other's files. This only builds the
// path; the directory is made elsewhere.
fs::path scratch() {
  return fs::temp_directory_path() / ("grumbcar_bench_levels_" + std::to_string(::getpid()));
}

// A file that cannot be opened leaves the text empty, and parse throws on empty text.
nlohmann::json description(const std::string& name) {
  std::ifstream in(fs::path(GRUMBCAR_LEVEL_DESCRIPTIONS) / name);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str());
}

std::vector<nlohmann::json> allDescriptions() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(GRUMBCAR_LEVEL_DESCRIPTIONS))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration has no fixed order; sorting makes each run handle the courses in the same
  // sequence.
  std::sort(files.begin(), files.end());
  std::vector<nlohmann::json> out;
  for (const auto& f : files) out.push_back(description(f.filename().string()));
  return out;
}

void WholeRun(benchmark::State& state) {
  const fs::path out = scratch();
  // Each path is quoted so that spaces in it survive the shell. Standard output is discarded,
  // while errors still reach the terminal.
  const std::string cmd = std::string("\"") + GRUMBCAR_LEVEL_TOOL + "\" \"" +
                          GRUMBCAR_LEVEL_DESCRIPTIONS + "\" \"" + (out / "res").string() + "\" \"" +
                          (out / "strips").string() + "\" > /dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("the level tool failed");
      break;
    }
  }
  // Reached after a failed run too, since the loop is left with break and not with return.
  fs::remove_all(out);
}
BENCHMARK(WholeRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void LayoutAndDocuments(benchmark::State& state) {
  // Read and parsed before the loop, so file access stays out of the timing.
  const auto descriptions = allDescriptions();
  size_t bytes = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter reports the size of one full set of documents and not a
    // running total.
    bytes = 0;
    for (const auto& d : descriptions)
      bytes += levels::levelDocument(levels::buildCourse(d)).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["document_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(LayoutAndDocuments)->Unit(benchmark::kMillisecond);

void DrawSheets(benchmark::State& state) {
  for (auto _ : state) {
    auto sheets = levels::drawSheets();
    benchmark::DoNotOptimize(sheets.data());
    // Freed inside the loop, so the time covers releasing the sheets as well as drawing them.
    levels::freeSheets(sheets);
  }
}
BENCHMARK(DrawSheets)->Unit(benchmark::kMillisecond);

// The longest course's strip, with the head and end beside it.
void LongestStrip(benchmark::State& state) {
  const auto head = levels::buildCourse(description("head.json"));
  const auto end = levels::buildCourse(description("end.json"));
  levels::Course longest;
  for (const auto& d : allDescriptions()) {
    auto c = levels::buildCourse(d);
    // Descriptions whose level is zero or below are passed over. The comparison is strict, so of
    // two equally long courses the first by file name stays.
    if (c.level > 0 && c.length > longest.length) longest = std::move(c);
  }
  auto sheets = levels::drawSheets();
  const fs::path out = scratch();
  // The directory must exist before the first strip is written; each pass then writes to the same
  // file name.
  fs::create_directories(out);
  for (auto _ : state)
    if (!levels::writeStrip(head, longest, end, sheets, (out / "strip.png").string())) {
      state.SkipWithError("the strip could not be written");
      break;
    }
  state.counters["course_units"] = longest.length;
  levels::freeSheets(sheets);
  fs::remove_all(out);
}
BENCHMARK(LongestStrip)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
