// The fuzz targets as plain functions: the reader fuzzer calls the one it is asked for, and the
// fixture test feeds every input that once broke one back to it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The car target's promise for any input: every car of the list as the game reads it is shown in
// the gallery, each of the first two that is a car record is built (body and both wheels with
// their bodies and joints), and a delete takes exactly one car out of the stored list.
struct CarFuzzOutcome {
  int listed = 0;       // cars of the list as the game reads it
  int records = 0;      // of the first two, those that are car records
  int built = 0;        // of those, the cars built whole
  int shown = 0;        // cars the gallery showed
  int afterDelete = 0;  // cars stored once the gallery deleted the newest (none: as listed)
  bool kept() const {
    return built == records && shown == listed && afterDelete == std::max(listed - 1, 0);
  }
};
CarFuzzOutcome fuzzCarOutcome(const uint8_t* data, size_t size);
// The target for the fuzzer: stops the run (abort) on an input whose outcome breaks the promise.
int fuzzCar(const uint8_t* data, size_t size);
int fuzzPicture(const uint8_t* data, size_t size);
int fuzzScript(const uint8_t* data, size_t size);
