#!/usr/bin/env bash
# Plays an hour of virtual time on the real game in one process (Release build, no sanitizers):
# every screen must give back what it held, and resident memory must stay within 10 % of its
# level after the first ten minutes. Prints the figures. SOAK_MINUTES changes the length.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRUMBCAR_BENCH=OFF >/dev/null
cmake --build build/soak --target test_soak
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export GRUMBCAR_SOAK_MINUTES="${SOAK_MINUTES:-60}"
start=$(date +%s)
build/soak/tests/soak/test_soak --gtest_filter='Soak.*'
echo "soak: $(( $(date +%s) - start )) s of wall time"
