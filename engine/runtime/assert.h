// Assertions for our own bugs: on in test builds (GRUMBCAR_ASSERTIONS), where a failed one stops
// the program; release builds keep only the safe return written beside each. Bad data from
// outside never asserts: it gets one console line and a safe default.
//   ENG_ASSERT(!world->IsLocked(), "addBody while the world steps");
//   if (world->IsLocked()) return nullptr;
#pragma once

#include <functional>
#include <string>

namespace eng {

// What a failed assertion does: by default print it and abort. Tests of the safe returns put in
// a handler of their own and get the old one back.
using AssertHandler = std::function<void(const std::string& what, const char* file, int line)>;
AssertHandler setAssertHandler(AssertHandler handler);
void assertionFailed(const char* what, const char* file, int line);
constexpr bool kAssertionsOn =
#ifdef GRUMBCAR_ASSERTIONS
    true;
#else
    false;
#endif

}  // namespace eng

#ifdef GRUMBCAR_ASSERTIONS
#define ENG_ASSERT(cond, what) \
  ((cond) ? static_cast<void>(0) : ::eng::assertionFailed(what, __FILE__, __LINE__))
#else
#define ENG_ASSERT(cond, what) static_cast<void>(0)
#endif
