#!/usr/bin/env bash
# Runs every benchmark once and rewrites docs/PERFORMANCE.md: the machine it ran on (from /proc),
# then one table row per figure the benchmarks print ("figure | what | value | budget | verdict"),
# then the budget lines of the programs that print free-form figures. Exits 1 when a benchmark
# missed a budget or did not run, after writing the report all the same.
# Builds as scripts/bench.sh does; TINTTOWN_BUILD_DIR=DIR uses an already built tree instead.
set -uo pipefail
cd "$(dirname "$0")/.."
if [ -n "${TINTTOWN_BUILD_DIR:-}" ]; then
  dir="$TINTTOWN_BUILD_DIR"
else
  bash scripts/build.sh || exit 1
  preset="${TINTTOWN_PRESET:-default}"
  if [ "$preset" = default ]; then dir=build; else dir="build-$preset"; fi
fi
out=docs/PERFORMANCE.md
logs="$dir/perf"
mkdir -p "$logs"

cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
[ -n "$cpu" ] || cpu="$(uname -m)"
mem_kb="$(sed -n 's/^MemTotal:[[:space:]]*\([0-9]*\).*/\1/p' /proc/meminfo)"
load="$(cut -d' ' -f1-3 /proc/loadavg)"
commit="$(git rev-parse --short HEAD 2>/dev/null || echo unknown)"

status=0
rows=""
others=""
for src in bench/bench_*.cpp; do
  name="$(basename "$src" .cpp)"
  b="$dir/bench/$name"
  if [ "$name" = bench_window ] && grep -q '^TINTTOWN_BUILD_DESKTOP:BOOL=OFF' "$dir/CMakeCache.txt" 2>/dev/null; then
    echo "== $b: skipped, this build has no window" >&2
    others+="| $name | skipped: this build has no window |"$'\n'
    continue
  fi
  if [ ! -x "$b" ]; then
    echo "== $b: not built" >&2
    others+="| $name | not built | | | MISSED |"$'\n'
    status=1
    continue
  fi
  echo "== $b" >&2
  run=("$b")
  # The window benchmark needs a display: without one it gets a virtual screen of its own.
  if [ "$name" = bench_window ] && [ -z "${DISPLAY:-}" ]; then
    run=(env SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" "$b")
  fi
  # The files the last program wrote go to the disk first: their writeback would land in this
  # program's store commits.
  sync
  "${run[@]}" --benchmark_min_time=0.05 >"$logs/$name.txt" 2>&1
  code=$?
  [ $code -eq 0 ] || status=1
  verdict=$([ $code -eq 0 ] && echo "budgets met" || echo "BUDGETS MISSED (exit $code)")
  if grep -q '^figure | ' "$logs/$name.txt"; then
    while IFS= read -r line; do
      rows+="| $name ${line#figure }|"$'\n'
    done < <(grep '^figure | ' "$logs/$name.txt")
  else
    while IFS= read -r line; do
      others+="| $name | ${line//|/\\|} |"$'\n'
    done < <(grep -iE 'budget|ms|allocation' "$logs/$name.txt" | grep -vE '^(BM_|-{5}|Benchmark|Run on|CPU Caches|  L[123] |Load Average|\*\*\*)')
  fi
  others+="| $name | **$verdict** |"$'\n'
done

{
  cat <<'HEAD'
# Performance

What the game costs as a player runs it, measured by the programs in `bench/` and checked
against their budgets; each program exits non-zero when one of its budgets is missed. This file is
written by `scripts/perf_report.sh` (run it to regenerate it on your machine); the benchmarks are
not part of `scripts/test.sh`. Figures come from one run on a machine that may be shared: absolute
times drift from run to run, so the benchmarks quote medians, time CPU on the main thread's own
clock where they can, and set the engine against plain loops in the same run.

HEAD
  echo "## Machine"
  echo
  echo "| | |"
  echo "|---|---|"
  echo "| CPU | $cpu |"
  echo "| cores | $(nproc) |"
  echo "| memory | $((mem_kb / 1024)) MiB |"
  echo "| load average at the start | $load |"
  echo "| kernel | $(uname -sr) |"
  echo "| commit | $commit |"
  echo "| date | $(date -u '+%Y-%m-%d %H:%M UTC') |"
  echo
  echo "## Figures and budgets"
  echo
  echo "| Program | Figure | Value | Budget | Verdict |"
  echo "|---|---|---|---|---|"
  printf '%s' "$rows"
  echo
  echo "## The other benchmarks' own lines"
  echo
  echo "| Program | Line |"
  echo "|---|---|"
  printf '%s' "$others"
  # The browser build's figures come from scripts/web_perf.sh, which rewrites only its own
  # section: kept as it stands.
  [ -f "$out" ] && grep -q "^## In the browser" "$out" && echo && sed -n '/^## In the browser/,$p' "$out"
} >"$out.new"
mv "$out.new" "$out"
echo "wrote $out" >&2
exit $status
