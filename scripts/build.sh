#!/usr/bin/env bash
# Installs what is missing, then configures and builds the default (release with debug info) tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
preset="${TINTTOWN_PRESET:-default}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  # The same cache as the browser build's: a fresh clone (as CI makes) rebuilds from it, as paths
  # are hashed relative to the checkout.
  export CCACHE_NOHASHDIR=1 CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-${TINTTOWN_CACHE:-/var/cache/tinttown}/ccache}"
  if [ "$(id -u)" -ne 0 ] && [ -z "${TINTTOWN_CACHE:-}" ] && [ ! -w "${CCACHE_DIR%/*}" ]; then
    CCACHE_DIR="${XDG_CACHE_HOME:-$HOME/.cache}/tinttown/ccache"
  fi
  mkdir -p "$CCACHE_DIR" 2>/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset "$preset" "${launcher[@]}" >/dev/null
jobs="${TINTTOWN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --build --preset "$preset" -j "$jobs"
