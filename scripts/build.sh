#!/usr/bin/env bash
# Installs what is missing, then configures and builds the default (release with debug info) tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
preset="${TINTTOWN_PRESET:-default}"
cmake --preset "$preset" >/dev/null
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --build --preset "$preset" -j "$jobs"
