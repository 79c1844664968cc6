#!/usr/bin/env bash
# Builds and runs every benchmark; each checks its own budgets and fails when one is missed.
# Fails too when there is no benchmark program to run (a tree configured without the benchmarks
# would otherwise pass having checked nothing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
preset="${TINTTOWN_PRESET:-default}"
if [ "$preset" = default ]; then dir=build; else dir="build-$preset"; fi
status=0
ran=0
for src in bench/bench_*.cpp; do
  b="$dir/bench/$(basename "$src" .cpp)"
  if [ ! -x "$b" ]; then
    echo "== $b: not built (configure with -DTINTTOWN_BUILD_BENCH=ON)" >&2
    status=1
    continue
  fi
  echo "== $b"
  ran=$((ran + 1))
  "$b" --benchmark_min_time=0.05 || { echo "== $b: FAILED" >&2; status=1; }
done
if [ "$ran" -eq 0 ]; then
  echo "no benchmark program ran" >&2
  status=1
fi
exit $status
