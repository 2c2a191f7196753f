#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and UBSan, and runs the whole suite
# with leak checking on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRUMBCAR_SANITIZE=ON
cmake --build build/test
# The GL driver's dynamic thread-local blocks, kept loaded in headless runs, confuse the leak
# checker's scan of __tls_get_addr records at exit (it crashes reading a bogus range); not
# tracking them costs no reports on this suite.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
ctest --test-dir build/test --output-on-failure -j2
if [ -x scripts/fuzz.sh ]; then scripts/fuzz.sh; fi
# The browser build, played in headless Chromium (about eight minutes on two cores from nothing).
scripts/web-test.sh
