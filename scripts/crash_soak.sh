#!/usr/bin/env bash
# Crash soak: the kill test with many more kills than CI runs. Each round SIGKILLs the real
# program at a seeded random moment of an --autoplay game and checks the saved state and the
# coin ledger after it. A failing round prints its TINTTOWN_KILL_SEED; rerun with that seed.
#   scripts/crash_soak.sh              # 100 kills, a new seed
#   scripts/crash_soak.sh 500 1234     # 500 kills, seed 1234
# Builds the default preset's test program first (TINTTOWN_SOAK_JOBS build jobs, default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-100}"
seed="${2:-}"
cmake --preset default >/dev/null
cmake --build --preset default -j "${TINTTOWN_SOAK_JOBS:-4}" --target tests_e2e tinttown
export TINTTOWN_KILLS="$kills"
[ -n "$seed" ] && export TINTTOWN_KILL_SEED="$seed"
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
build/tests/tests_e2e --gtest_filter='EndToEndCrash.*'
