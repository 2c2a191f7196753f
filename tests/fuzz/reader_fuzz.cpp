// One fuzzer for the game's readers of outside data, so one binary is linked for all of them:
// GRUMBCAR_FUZZ_TARGET picks the target ("car", "picture" or "script").
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/fuzz/fuzz_targets.h"

namespace {

using Target = int (*)(const uint8_t*, size_t);

Target chosen() {
  const char* name = std::getenv("GRUMBCAR_FUZZ_TARGET");
  if (name && std::strcmp(name, "car") == 0) return fuzzCar;
  if (name && std::strcmp(name, "picture") == 0) return fuzzPicture;
  if (name && std::strcmp(name, "script") == 0) return fuzzScript;
  std::fprintf(stderr, "set GRUMBCAR_FUZZ_TARGET to car, picture or script\n");
  std::exit(2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Target target = chosen();
  return target(data, size);
}
