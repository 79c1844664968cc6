#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in their own
# build dir and runs each for a bounded time.
#
#   scripts/fuzz.sh [seconds per target] [target...]      e.g. scripts/fuzz.sh 300 fuzz_spot_record
#
# Environment: FUZZ_SECONDS (default 60), FUZZ_JOBS (parallel jobs per target, default 1, at most
# 2), FUZZ_BUILD_DIR (default build-fuzz), FUZZ_BUILD_JOBS (compile jobs, default TINTTOWN_JOBS or 4).
# The test command runs every target for 10 s, so that none stops building or running unnoticed.
# Every target starts from its seed corpus in fuzz/corpus/<target>/ (the inputs it finds are added
# there only with FUZZ_KEEP_CORPUS=1; otherwise they go to a scratch dir); new crash, leak and
# timeout inputs are kept in fuzz/crashes/<target>/. Exit 1 when any target found something.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-${FUZZ_SECONDS:-60}}"
shift || true
jobs="${FUZZ_JOBS:-1}"
if [ "$jobs" -gt 2 ]; then jobs=2; fi
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
all_targets=(fuzz_scene_file fuzz_spot_record fuzz_quit_time fuzz_int_list fuzz_command_line fuzz_pref_store)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=("${all_targets[@]}"); fi

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh needs clang++ with libFuzzer. Install it as root:" >&2
  echo "  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang" >&2
  exit 1
fi

mkdir -p "$build"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  # The build script's cache (see scripts/build.sh): a fresh clone rebuilds from it.
  export CCACHE_NOHASHDIR=1 CCACHE_BASEDIR="$root" CCACHE_DIR="${CCACHE_DIR:-${TINTTOWN_CACHE:-/var/cache/tinttown}/ccache}"
  if [ "$(id -u)" -ne 0 ] && [ -z "${TINTTOWN_CACHE:-}" ] && [ ! -w "${CCACHE_DIR%/*}" ]; then
    CCACHE_DIR="${XDG_CACHE_HOME:-$HOME/.cache}/tinttown/ccache"
  fi
  mkdir -p "$CCACHE_DIR" 2>/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DTINTTOWN_BUILD_FUZZ=ON -DTINTTOWN_BUILD_TESTS=OFF -DTINTTOWN_BUILD_BENCH=OFF \
  -DTINTTOWN_BUILD_DESKTOP=OFF >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-${TINTTOWN_JOBS:-4}}" --target "${targets[@]}"

# Scratch files (store files, scene files) on a RAM disk when there is one: the store syncs every
# commit. Each target gets its own scratch dir, removed after its run.
scratch_base="${TMPDIR:-/tmp}"
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_base=/dev/shm; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
summary=()
found_any=0
for t in "${targets[@]}"; do
  exe="$build/fuzz/$t"
  corpus="$root/fuzz/corpus/$t"
  crashes="$root/fuzz/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  work="$(mktemp -d)"
  scratch="$(mktemp -d "$scratch_base/tinttown-fuzz-$t.XXXXXX")"
  dict=()
  if [ -f "$root/fuzz/dict/$t.dict" ]; then dict=(-dict="$root/fuzz/dict/$t.dict"); fi
  corpora=("$work/corpus" "$corpus")
  mkdir -p "$work/corpus"
  if [ "${FUZZ_KEEP_CORPUS:-0}" = 1 ]; then corpora=("$corpus"); fi
  before="$(find "$crashes" -type f | wc -l)"
  log="$work/log"
  echo "== $t: ${seconds}s, $jobs job(s)"
  set +e
  if [ "$jobs" -gt 1 ]; then
    # Each job writes its own fuzz-N.log into the working dir.
    (cd "$work" && TMPDIR="$scratch" "$exe" -jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" "${dict[@]}" "${corpora[@]}" \
      >"$log" 2>&1)
    cat "$work"/fuzz-*.log >>"$log" 2>/dev/null
  else
    TMPDIR="$scratch" "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "${dict[@]}" "${corpora[@]}" >"$log" 2>&1
  fi
  rc=$?
  set -e
  rm -rf "$scratch"
  # The final stats: "#N DONE cov: ... exec/s: E ..." per job, or "stat::number_of_executed_units".
  execs="$(grep -h '^stat::number_of_executed_units' "$log" | awk '{s += $2} END {print s + 0}')"
  rate="$(grep -h '^stat::average_exec_per_sec' "$log" | awk '{s += $2} END {print s + 0}')"
  if [ "$execs" = 0 ]; then
    execs="$(grep -hE '^#[0-9]+\s+DONE' "$log" | sed -E 's/^#([0-9]+).*/\1/' | awk '{s += $1} END {print s + 0}')"
    rate="$(grep -hE '^#[0-9]+\s+DONE' "$log" | sed -E 's/.*exec\/s: ([0-9]+).*/\1/' | awk '{s += $1} END {print s + 0}')"
  fi
  after="$(find "$crashes" -type f | wc -l)"
  findings=$((after - before))
  if [ "$findings" -gt 0 ] || [ "$rc" -ne 0 ]; then
    found_any=1
    grep -hE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY:' "$log" | sort -u | head -20 || true
    echo "   log kept: $log"
  else
    rm -rf "$work"
  fi
  summary+=("$(printf '%-20s %12s %10s %9s' "$t" "$execs" "$rate" "$findings")")
done
echo
printf '%-20s %12s %10s %9s\n' target executions exec/s findings
printf '%s\n' "${summary[@]}"
exit "$found_any"
