// The fuzz targets as plain functions: the reader fuzzer calls the one it is asked for, and the
// fixture test feeds every input that once broke one back to it.
#pragma once

#include <cstddef>
#include <cstdint>

int fuzzCar(const uint8_t* data, size_t size);
int fuzzPicture(const uint8_t* data, size_t size);
int fuzzScript(const uint8_t* data, size_t size);
