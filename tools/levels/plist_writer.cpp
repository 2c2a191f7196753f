// Writing property lists.
#include "plist_writer.h"

#include <cmath>
#include <cstdio>

namespace levels {

namespace {

// Turns a JSON tree into indented property-list text. plistDocument writes the header, lets write
// walk the tree and append to one shared string, and then closes the root element; real numbers
// pass through number on the way.
std::string number(double v) {
  char buf[40];
  // Values closer to zero than 1e-9 become a plain 0, which also prevents "-0". Ten significant
  // digits hide rounding noise, so 0.1 + 0.2 prints as 0.3.
  std::snprintf(buf, sizeof buf, "%.10g", std::abs(v) < 1e-9 ? 0.0 : v);
  return buf;
}

void write(const nlohmann::json& v, int depth, std::string& out) {
  const std::string pad(static_cast<size_t>(depth), '\t');
  if (v.is_object()) {
    if (v.empty()) {
      out += pad + "<dict/>\n";
      return;
    }
    out += pad + "<dict>\n";
    for (auto it = v.begin(); it != v.end(); ++it) {
      out += pad + "\t<key>" + it.key() + "</key>\n";
      // The value goes on its own line after its key, one level deeper than the dictionary's tags.
      write(it.value(), depth + 1, out);
    }
    out += pad + "</dict>\n";
  } else if (v.is_array()) {
    if (v.empty()) {
      out += pad + "<array/>\n";
      return;
    }
    out += pad + "<array>\n";
    for (const auto& e : v) write(e, depth + 1, out);
    out += pad + "</array>\n";
  } else if (v.is_boolean()) {
    out += pad + (v.get<bool>() ? "<true/>\n" : "<false/>\n");
  } else if (v.is_number_integer() || v.is_number_unsigned()) {
    // This test must come before is_number, which is true for integers too. The stored type
    // decides, not the value: a double 28 is written as a real.
    out += pad + "<integer>" + v.dump() + "</integer>\n";
  } else if (v.is_number()) {
    out += pad + "<real>" + number(v.get<double>()) + "</real>\n";
  } else if (v.is_string()) {
    out += pad + "<string>" + v.get<std::string>() + "</string>\n";
  }
}

}  // namespace

std::string plistDocument(const nlohmann::json& root) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  write(root, 0, s);
  return s + "</plist>\n";
}

}  // namespace levels
