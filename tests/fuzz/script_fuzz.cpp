// Arbitrary bytes as a headless script (--script FILE): read into steps, never a crash, and never
// more steps than the reader allows however the lines ask for them.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/headless/script.h"
#include "tests/fuzz/fuzz_targets.h"

int fuzzScript(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<eng::ScriptStep> steps;
  std::string error;
  const bool ok = eng::parseScript(text, steps, error);
  if (ok != error.empty() || steps.size() > 1000000) ::abort();
  for (const eng::ScriptStep& s : steps)
    if (s.op == eng::ScriptStep::Touch && (s.id < 0 || s.id >= 1000000)) ::abort();
  return 0;
}
