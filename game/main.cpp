// grumbcar: the game, its headless driver, and the level inspector for level makers.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "game/startup.h"

int main(int argc, char** argv) {
  eng::RunOptions opts;
  std::vector<std::string> rest;
  std::string error;
  if (!eng::parseRunOptions(argc, argv, opts, rest, error)) {
    std::fprintf(stderr, "grumbcar: %s\n", error.c_str());
    return 2;
  }
  if (!rest.empty()) {
    std::fprintf(stderr, "grumbcar: unknown option %s\n", rest.front().c_str());
    return 2;
  }
  if (!eng::init(opts)) return 1;
  int status = eng::run(startGame);
  eng::shutdown();
  return status;
}
