// `grumbcar --inspect-level FILE [--folder DIR]`: one level document built as a course builds it,
// summarised as JSON on standard output.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

struct InspectOptions {
  std::string folder;  // the resource folder; empty: the app's own
  // The image variant map handed to the runtime, as course assembly hands it over.
  std::map<std::string, std::string> imageVariants;
};

// Writes the summary to `out` and returns 0 when the document loaded; otherwise writes the
// runtime's lines to `err` and returns 1. Every line printed while the level is built, by the
// level runtime or the physics layer, is listed under "printed".
int inspectLevel(const std::string& file, const InspectOptions& opts, std::ostream& out,
                 std::ostream& err);
// The same on standard output and standard error.
int inspectLevel(const std::string& file, const InspectOptions& opts);
