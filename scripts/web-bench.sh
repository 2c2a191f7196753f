#!/usr/bin/env bash
# The browser build's numbers beside the desktop's, pinned to two cores: page load to home, the
# driving screen's frame time (headless Chromium with SwiftShader, and the desktop build's headless
# run on the same course with the same input), and the size of build/web/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
cmake -S . -B build/web-native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRUMBCAR_TESTS=OFF \
  -DGRUMBCAR_BENCH=OFF >/dev/null
cmake --build build/web-native --target grumbcar >/dev/null
taskset -c 0,1 node tests/web/bench.mjs build/web build/web-native/grumbcar build/web-native/res \
  build/web-bench
