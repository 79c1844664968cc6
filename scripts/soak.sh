#!/usr/bin/env bash
# Soak run: builds the program with AddressSanitizer and UndefinedBehaviorSanitizer (the asan
# preset's flags, optimized: asan-soak) and lets the built-in player play a long headless game
# with leak detection on. Fails on any sanitizer report or a run that does not finish its
# levels, and prints the peak resident memory of a 50-level and a 200-level run, so that growth
# beyond the street's own shows.
#   scripts/soak.sh                     # 200 levels
#   TINTTOWN_SOAK_LEVELS=400 scripts/soak.sh
#   TINTTOWN_SOAK_JOBS=4 scripts/soak.sh   # build jobs (default 4)
# With a plain build beside it (build/app/tinttown, the default preset), the same two runs are
# measured there too: sanitizer memory (shadow, quarantine) hides small changes.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
levels="${TINTTOWN_SOAK_LEVELS:-200}"
jobs="${TINTTOWN_SOAK_JOBS:-4}"
seed="${TINTTOWN_SOAK_SEED:-11}"

# The asan preset's flags in an optimized build: the Debug one plays 200 levels some 60 times
# slower than a plain build, over an hour, for the same checks.
cmake --preset asan-soak >/dev/null
cmake --build --preset asan-soak -j "$jobs" --target tinttown
asan_bin="$root/build-asan-soak/app/tinttown"
plain_bin="$root/build/app/tinttown"

work="$(mktemp -d /tmp/tinttown-soak-XXXXXX)"
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp"
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

# run NAME BINARY LEVELS: one game on a fresh data dir; prints "<max RSS kB> <seconds>".
run() {
  local name="$1" bin="$2" n="$3"
  local dir="$work/$name" err="$work/$name.err" times="$work/$name.time"
  mkdir -p "$dir"
  local start end code=0
  start=$(date +%s)
  /usr/bin/time -v -o "$times" "$bin" --headless --autoplay --levels "$n" --seed "$seed" \
    --seconds 86000 --data-dir "$dir" >"$work/$name.out" 2>"$err" || code=$?
  end=$(date +%s)
  if [ "$code" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$err"; then
    echo "soak: $name failed (exit $code); the report:" >&2
    grep -A40 -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|completed [0-9]+ of' "$err" | head -80 >&2
    touch "$work/failed"  # runs happen in a subshell: the mark is a file
  fi
  local rss
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$times")
  echo "$rss $((end - start)) $(tail -1 "$work/$name.out")"
}

report() {
  local label="$1" bin="$2"
  local r50 r200
  r50=$(run "$label-50" "$bin" 50)
  r200=$(run "$label-$levels" "$bin" "$levels")
  read -r k50 s50 _ <<<"$r50"
  read -r k200 s200 _ <<<"$r200"
  printf '%-6s peak RSS: %7s kB at 50 levels (%ss), %7s kB at %s levels (%ss)\n' \
    "$label" "$k50" "$s50" "$k200" "$levels" "$s200"
  echo "       last report lines: ${r50#* * } | ${r200#* * }"
}

report asan "$asan_bin"
if [ -x "$plain_bin" ]; then report plain "$plain_bin"; fi

if [ -e "$work/failed" ]; then
  echo "soak: FAILED" >&2
  exit 1
fi
echo "soak: no sanitizer report in $levels levels"
