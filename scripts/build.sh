#!/usr/bin/env bash
# Installs what is missing, then configures and builds the default (release with debug info) tree.
#   build.sh        everything: the game, the tests and the benchmarks
#   build.sh play   the game alone (the program, its libraries, desktop runtime, content, man page)
set -euo pipefail
cd "$(dirname "$0")/.."
purpose="${1:-test}"
case "$purpose" in
  play | test) ;;
  *)
    echo "build: unknown purpose \"$purpose\" (play or test)" >&2
    exit 2
    ;;
esac
bash scripts/setup.sh "$purpose"
preset="${TINTTOWN_PRESET:-default}"
tree=build
[ "$preset" = default ] || tree="build-$preset"
options=()
targets=()
if [ "$purpose" = play ]; then
  # A fresh tree leaves the tests and benchmarks out (their packages may be missing); one set up
  # for them keeps them, and only the game's targets are built.
  grep -q '^TINTTOWN_BUILD_TESTS:BOOL=ON' "$tree/CMakeCache.txt" 2>/dev/null ||
    options=(-DTINTTOWN_BUILD_TESTS=OFF -DTINTTOWN_BUILD_BENCH=OFF)
  targets=(--target tinttown tinttown_man)
elif grep -q '^TINTTOWN_BUILD_TESTS:BOOL=OFF' "$tree/CMakeCache.txt" 2>/dev/null; then
  # A tree set up for playing gets its tests and benchmarks back.
  options=(-DTINTTOWN_BUILD_TESTS=ON -DTINTTOWN_BUILD_BENCH=ON)
fi
source scripts/ccache_env.sh
cmake --preset "$preset" "${launcher[@]}" "${options[@]}" >/dev/null
jobs="${TINTTOWN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
