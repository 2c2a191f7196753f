// Shared helpers of the level-runtime tests: collecting printed lines.
#pragma once

#include <string>
#include <vector>

#include "game/norvale/helpers/nv_plist.h"

// Collects every line the level runtime prints while it lives.
struct PrintCapture {
  std::vector<std::string> lines;
  NVPrintSink previous;
  PrintCapture() {
    previous = nv_setPrintSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~PrintCapture() { nv_setPrintSink(std::move(previous)); }
  PrintCapture(const PrintCapture&) = delete;
  PrintCapture& operator=(const PrintCapture&) = delete;
  std::string joined() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};
