#!/usr/bin/env bash
# Builds the fuzzers with clang (AddressSanitizer, UBSan) in build/fuzz and runs them: the level
# documents for a minute over the test documents, the store's JSON files for ten seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRUMBCAR_FUZZ=ON -DGRUMBCAR_SANITIZE=ON -DGRUMBCAR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build/fuzz --target norvale_fuzz store_fuzz -j4
corpus=build/fuzz/norvale_corpus
mkdir -p "$corpus"
while IFS= read -r -d '' f; do
  cp "$f" "$corpus/$(echo "${f#tests/norvale/data/}" | tr '/' '_')"
done < <(find tests/norvale/data -type f \( -name '*.pnvs' -o -name '*.pxs' \) -print0)
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build/fuzz/tests/fuzz/norvale_fuzz -max_total_time=60 -max_len=65536 -print_final_stats=1 -close_fd_mask=1 \
  -dict=tests/fuzz/norvale.dict "$corpus"

# The first byte picks the file: 0 "use.data", 1 "level_stars.data", 2 "car_list.data".
store_corpus=build/fuzz/store_corpus
mkdir -p "$store_corpus"
printf '\0{"isMusic":false,"coursePage":3,"saveCount":7}' >"$store_corpus/use"
printf '\1[3,2,0,1]' >"$store_corpus/stars"
printf '\2[{"train":{"GridShapesFile":"trainShape_1.data"},"trainID":1,"name":"car"}]' >"$store_corpus/cars"
build/fuzz/tests/fuzz/store_fuzz -max_total_time=10 -max_len=4096 -print_final_stats=1 -close_fd_mask=1 \
  -dict=tests/fuzz/json.dict "$store_corpus"
