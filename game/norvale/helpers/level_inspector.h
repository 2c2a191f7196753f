// `grumbcar --inspect-level FILE [--folder DIR]`: one level document built as a course builds it,
// summarised as JSON on standard output.
#pragma once

#include <iosfwd>
#include <string>

// Writes the summary to `out` and returns 0 when the document loaded; otherwise writes the
// runtime's lines to `err` and returns 1. An empty folder means the app's resource folder.
int inspectLevel(const std::string& file, const std::string& folder, std::ostream& out,
                 std::ostream& err);
// The same on standard output and standard error.
int inspectLevel(const std::string& file, const std::string& folder);
