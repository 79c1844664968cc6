#!/usr/bin/env bash
# Installs what playing needs, builds the game alone (no tests or benchmarks), and plays Tinttown
# in a window (arguments go to the game, e.g. --headless --autoplay --levels 2).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh play
exec build/app/tinttown "$@"
