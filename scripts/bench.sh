#!/usr/bin/env bash
# Builds and runs every benchmark; each checks its own budgets and fails when one is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
status=0
for b in build/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $b"
  "$b" --benchmark_min_time=0.05 || status=1
done
exit $status
