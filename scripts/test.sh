#!/usr/bin/env bash
# Installs what the tests need, checks the formatting, builds, runs every test, the browser tests
# and the README's commands, then clang-tidy. Window
# tests need a display: without one, a virtual X server (Xvfb) is started for the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
# The cheapest check first: a badly formatted file fails before the build.
if command -v clang-format >/dev/null 2>&1; then
  bash scripts/check_format.sh
fi
bash scripts/build.sh
preset="${TINTTOWN_PRESET:-default}"
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 90 110); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
    break
  done
fi
# No sound card on test machines: the game must run silent.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
jobs="${TINTTOWN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
ctest --preset "$preset" -j "$jobs" --timeout 600
# The browser build and its tests in a real (headless) browser, once, with the default preset;
# then every command block of the README as written (it uses the default build and the browser's).
if [ "$preset" = default ]; then
  bash scripts/web_test.sh
  bash tests/scripts/readme_test.sh
fi
# Every fuzz target builds (with clang, in build-fuzz/) and runs for 10 s from its seed corpus.
if [ "$preset" = default ]; then
  bash scripts/fuzz.sh 10
fi
# clang-tidy runs when the setup script could install it (as root); the tests' result stands first.
if command -v clang-tidy-16 >/dev/null 2>&1 || command -v clang-tidy >/dev/null 2>&1; then
  tidy_dir=build
  [ "$preset" = default ] || tidy_dir="build-$preset"
  bash scripts/tidy.sh "$tidy_dir"
fi
