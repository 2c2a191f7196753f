#!/usr/bin/env bash
# Builds the level-document fuzzer with clang (AddressSanitizer, UBSan) in build/fuzz and runs it
# for a minute over the test documents.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRUMBCAR_FUZZ=ON -DGRUMBCAR_SANITIZE=ON -DGRUMBCAR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build/fuzz --target norvale_fuzz -j4
corpus=build/fuzz/norvale_corpus
mkdir -p "$corpus"
while IFS= read -r -d '' f; do
  cp "$f" "$corpus/$(echo "${f#tests/norvale/data/}" | tr '/' '_')"
done < <(find tests/norvale/data -type f \( -name '*.pnvs' -o -name '*.pxs' \) -print0)
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build/fuzz/tests/fuzz/norvale_fuzz -max_total_time=60 -max_len=65536 -print_final_stats=1 -close_fd_mask=1 \
  -dict=tests/fuzz/norvale.dict "$corpus"
