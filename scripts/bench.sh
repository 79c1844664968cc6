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
  name="$(basename "$src" .cpp)"
  b="$dir/bench/$name"
  if [ "$name" = bench_window ] && grep -q '^TINTTOWN_BUILD_DESKTOP:BOOL=OFF' "$dir/CMakeCache.txt" 2>/dev/null; then
    echo "== $b: skipped, this build has no window"
    continue
  fi
  if [ ! -x "$b" ]; then
    echo "== $b: not built (configure with -DTINTTOWN_BUILD_BENCH=ON)" >&2
    status=1
    continue
  fi
  echo "== $b"
  ran=$((ran + 1))
  run=("$b")
  # The window benchmark needs a display: without one it gets a virtual screen of its own.
  if [ "$name" = bench_window ] && [ -z "${DISPLAY:-}" ]; then
    run=(env SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" "$b")
  fi
  # The files the last program wrote go to the disk first: their writeback would land in this
  # program's store commits.
  sync
  "${run[@]}" --benchmark_min_time=0.05 || { echo "== $b: FAILED" >&2; status=1; }
done
if [ "$ran" -eq 0 ]; then
  echo "no benchmark program ran" >&2
  status=1
fi
exit $status
