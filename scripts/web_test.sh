#!/usr/bin/env bash
# Builds the browser version and runs its tests in headless chromium (tests/web/browser_test.js):
# first frames, a screenshot of the canvas (build-web/web-test.png, and web-test-phone.png on the
# emulated phone), sound on the first tap, purchases kept by a killed browser, one tab at a time,
# one level by the built-in player, saves across reloads, damaged saves, first frame and bytes on
# a phone, frames per second by pixel ratio, and offline play (scripts/web_perf.sh records the figures).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
node tests/web/browser_test.js build-web/web build-web/web-test.png
