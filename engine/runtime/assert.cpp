// Failed assertions: the default stops the program where the bug is.
#include "engine/runtime/assert.h"

#include <cstdio>
#include <cstdlib>

#include "engine/runtime/internal.h"  // Required for: rt (the handler lives in the run)

namespace eng {

namespace {
AssertHandler& handler() { return rt().assertHandler; }
}  // namespace

AssertHandler setAssertHandler(AssertHandler h) {
  AssertHandler old = std::move(handler());
  handler() = std::move(h);
  return old;
}

void assertionFailed(const char* what, const char* file, int line) {
  if (handler()) {
    handler()(what, file, line);
    return;
  }
  std::fprintf(stderr, "%s:%d: engine assertion failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace eng
