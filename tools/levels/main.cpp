// level_gen <descriptions dir> <resources dir> <strips dir>: lays out every course described in
// the descriptions folder and writes its level document to "Levels", the road-piece sheets and
// their sprite-sheet documents to "Levels/sprites", and a strip picture of each assembled course.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "course.h"
#include "documents.h"
#include "sheets.h"
#include "strip.h"

namespace fs = std::filesystem;
using levels::Course;

namespace {

// If the file can't be opened, the stream is already in a failed state, the write does nothing and
// the result is false. Binary mode keeps line endings as they are in the text.
bool writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// A file that can't be opened yields empty text, which the parser rejects by throwing, so main
// reports it like any malformed description.
nlohmann::json readDescription(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str());
}

// The goal house stands 80 units below the end document's top edge, so nothing in that document
// may stand higher than 80 units above the ground there.
void checkEnd(const Course& end) {
  // y grows downward, so y0 is the top edge. With the ground at 400 the top must lie at 320, give
  // or take 0.5; a lower top fails as well as a higher one.
  const double top = levels::courseBounds(end).y0;
  if (std::abs(top - (end.groundY - 80)) > 0.5)
    throw std::runtime_error("the end document's top edge is " + std::to_string(top) +
                             ", not 80 units above its ground, so the house would not stand on it");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: level_gen DESCRIPTIONS RESOURCES STRIPS\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const fs::path in = argv[1], res = argv[2], strips = argv[3];
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(in))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration has no specified order; sorting makes the order of the courses, and which
  // error is reported first, repeatable.
  std::sort(files.begin(), files.end());
  std::vector<Course> courses;
  const Course* head = nullptr;
  const Course* end = nullptr;
  // Everything is built and checked in this block before any output is written, so a bad
  // description leaves the existing files untouched.
  try {
    std::set<std::string> names;
    for (const auto& f : files) {
      // The inner handler puts the file name in front of the reason, since buildCourse sees only
      // the parsed JSON.
      try {
        courses.push_back(levels::buildCourse(readDescription(f)));
      } catch (const std::exception& e) {
        throw std::runtime_error(f.filename().string() + ": " + e.what());
      }
      // insert() reports false for a name already present; without this check the later course
      // would overwrite the earlier one's document.
      if (!names.insert(courses.back().document).second)
        throw std::runtime_error("two descriptions write " + courses.back().document);
    }
    // These pointers aim into the vector, so they are taken only once it is complete: a further
    // push_back could move the courses and leave them dangling.
    for (const auto& c : courses) {
      if (c.document == "levelhead.pnvs") head = &c;
      if (c.document == "levelend.pnvs") end = &c;
    }
    if (!head || !end) throw std::runtime_error("the head and end documents need descriptions");
    checkEnd(*end);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "level_gen: %s\n", e.what());
    return 1;
  }

  fs::create_directories(res / "Levels" / "sprites");
  fs::create_directories(strips);
  auto sheets = levels::drawSheets();
  bool ok = true;
  // "ok &=" still runs each write after a failure, so one bad file doesn't stop the rest.
  for (const auto& s : sheets) {
    const fs::path png = res / "Levels" / "sprites" / (s.name + ".png");
    ok &= cairo_surface_write_to_png(s.image, png.c_str()) == CAIRO_STATUS_SUCCESS;
    ok &= writeText(res / "Levels" / "sprites" / levels::sheetDocumentName(s.name),
                    levels::sheetDocument(s));
  }
  for (const auto& c : courses)
    ok &= writeText(res / "Levels" / c.document, levels::levelDocument(c));
  for (const auto& c : courses) {
    // Comparing addresses works because c refers to the vector's own element, not a copy.
    if (&c == head || &c == end) continue;
    char name[64];
    // The level is padded to two digits, so level 3 gives "course_level03.png".
    std::snprintf(name, sizeof name, "course_level%02d.png", c.level);
    ok &= levels::writeStrip(*head, c, *end, sheets, (strips / name).string());
  }
  // The strips are drawn from the sheet images, so these are released only after the last strip,
  // and before the failure return so that both paths free them.
  levels::freeSheets(sheets);
  if (!ok) {
    std::fprintf(stderr, "level_gen: a file could not be written\n");
    return 1;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  std::printf("level_gen: %zu documents, %zu sheets and their strips in %.0f ms\n", courses.size(),
              levels::sheetNames().size(), ms);
  return 0;
}
