#!/usr/bin/env bash
# Builds the browser version and runs its tests in headless chromium (tests/web/browser_test.js):
# first frames, a screenshot of the canvas (build-web/web-test.png; web-test-phone.png, -insets.png,
# -street.png and -overview.png on the emulated phone), sound on the first tap, purchases kept by
# a killed browser, one tab at a time, one level by the built-in player, saves across reloads,
# damaged saves, first frame and bytes on a phone, frames per second by pixel ratio (on a street
# of 30 houses that the native game's built-in player fills, at a lot and from above), the
# phone's safe-area insets, and offline play (scripts/web_perf.sh records the figures).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only
# The native game, beside the content web.sh made with it: it fills the street the frame rates
# are measured on.
source scripts/ccache_env.sh
cmake --build build --target tinttown -j "${TINTTOWN_JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
node tests/web/browser_test.js build-web/web build-web/web-test.png build/app/tinttown
