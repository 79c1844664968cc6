#!/usr/bin/env bash
# Builds the browser version and runs its tests in headless chromium (tests/web/browser_test.js):
# first frames, a screenshot of the canvas (build-web/web-test.png), one level by the built-in
# player, and the level kept across a reload.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
node tests/web/browser_test.js build-web/web build-web/web-test.png
