#!/usr/bin/env bash
# Takes the user guide's screenshots (every screen at 1280 x 720) with the headless game and
# writes them at half size (640 x 360) into docs/screens/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/guide -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRUMBCAR_TESTS=ON \
  -DGRUMBCAR_BENCH=OFF >/dev/null
cmake --build build/guide --target test_levels
GRUMBCAR_SCREENSHOTS="$PWD/docs/screens" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  build/guide/tests/levels/test_levels --gtest_filter='Screenshots.*'
ls -l docs/screens
