#!/usr/bin/env bash
# The browser test: builds build/web/ (scripts/web.sh), installs the DevTools driver from the
# committed lock file and plays the page in headless Chromium on a local server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
node tests/web/browser_test.mjs build/web build/web-test
