// A headless engine per test, with the software renderer, so tests drive frames themselves.
#pragma once

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.windowW = windowW;
    o.windowH = windowH;
    ASSERT_TRUE(eng::init(o));
  }
  void TearDown() override { eng::shutdown(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::stepFrame();
  }
  int windowW = 960, windowH = 640;
};
