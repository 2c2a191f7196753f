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

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/physics.h"
#include "game/norvale/helpers/nv_level_context.h"
#include "game/norvale/helpers/px_document_loader.h"
#include "game/norvale/nodes/norvale_loader.h"

inline std::string testData() { return GRUMBCAR_TEST_DATA; }

// The game's settings with the test sheet in the variant map, the test data folder, and a store of
// sprite-sheet documents of its own.
inline NVLevelContextPtr testContext() {
  auto c = std::make_shared<NVLevelContext>(testData());
  (*c->settings.imagesSubfolder)["objects"] = "";
  return c;
}

// Every test reads with its own context, so no sprite-sheet document is loaded yet.
class NorvaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::physics::start();
    eng::physics::pause();
  }

  NVLevelContextPtr context_ = testContext();

  // The many "not available" lines of sparse test documents stay out of the test log.
  PrintCapture quiet_;

  std::unique_ptr<NorvaleLoader> load(const std::string& file) {
    auto l = NorvaleLoader::initWithContentOfFile(file, testData(), *context_);
    l->instantiateObjects();
    return l;
  }
};
