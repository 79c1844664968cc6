#!/usr/bin/env bash
# Installs what is missing, builds, and plays Tinttown in a window (arguments go to the game,
# e.g. --headless --autoplay --levels 2).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/app/tinttown "$@"
