// Only the two web schemes reach the opener, so a setting can never make the game run a program
// or open a local file.
#include "game/scene/data/parents_site.h"

#include <cctype>

#include "engine/runtime/runtime.h"

namespace {

constexpr const char* kOwnSite = "https://www.grumbcar.com/";

std::string& address() {
  static std::string a = kOwnSite;
  return a;
}

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

const std::string& parentsSiteAddress() { return address(); }

bool isWebAddress(const std::string& url) {
  size_t rest = 0;
  if (startsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (startsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  // A host must follow the scheme.
  return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

bool setParentsSiteAddress(const std::string& url) {
  if (!isWebAddress(url)) {
    std::string shown = url;
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) c = '?';
    }
    eng::print("Parents' site refused, not an http or https address: " + shown);
    return false;
  }
  address() = url;
  return true;
}

void openParentsSite() { eng::openURL(address()); }
