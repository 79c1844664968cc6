#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every source file of the build (its
# compile_commands.json) and fails on any finding, printing them per file.
#   scripts/tidy.sh [BUILD_DIR]     default: the preset's build dir (build/ for the default one)
# TIDY_JOBS sets the number of parallel clang-tidy processes (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
preset="${TINTTOWN_PRESET:-default}"
if [ "$preset" = default ]; then dir="build"; else dir="build-$preset"; fi
dir="${1:-$dir}"

# The reference-coroutine-parameter check came with clang-tidy 16: prefer that one, else any
# installed clang-tidy that has every check .clang-tidy enables.
checks=(bugprone-argument-comment bugprone-use-after-move cppcoreguidelines-avoid-reference-coroutine-parameters)
tidy=""
for candidate in "${CLANG_TIDY:-}" clang-tidy-16 $(compgen -c clang-tidy- | grep -E '^clang-tidy-[0-9]+$' | sort -t- -k3 -nr) clang-tidy; do
  [ -n "$candidate" ] && command -v "$candidate" >/dev/null 2>&1 || continue
  listed="$("$candidate" --list-checks -checks="-*,$(IFS=,; echo "${checks[*]}")" 2>/dev/null)"
  ok=1
  for c in "${checks[@]}"; do grep -q "^ *$c\$" <<<"$listed" || ok=""; done
  if [ -n "$ok" ]; then tidy="$candidate"; break; fi
done
if [ -z "$tidy" ]; then
  echo "tidy: no clang-tidy with the checks ${checks[*]} (bash scripts/setup.sh installs clang-tidy-16)" >&2
  exit 1
fi

if [ ! -f "$dir/compile_commands.json" ]; then
  echo "tidy: $dir/compile_commands.json missing; configure first (cmake --preset $preset)" >&2
  exit 1
fi
# Sources of the tree only: nothing generated in the build dir.
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$dir/compile_commands.json" \
  | grep -v "^$root/build" | sort -u)
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no source file in $dir/compile_commands.json" >&2
  exit 1
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
jobs="${TIDY_JOBS:-${TINTTOWN_JOBS:-$(nproc 2>/dev/null || echo 2)}}"
echo "tidy: $("$tidy" --version | grep -o 'version [0-9.]*') over ${#files[@]} files, $jobs at a time"
# Clang takes a routine that starts its own next run (a colour sweep back and forth) for endless
# recursion; GCC's -Winfinite-recursion in the build still checks real recursion.
export tidy dir out root
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 1 bash -c '
  f="$1"; log="$out/$(echo "${f#$root/}" | tr / _).log"
  "$tidy" -p "$dir" --quiet --extra-arg=-Wno-infinite-recursion --header-filter="^$root/(platform|showcase|utilities|casual_kit|game|desktop|web|app|tools|tests|bench)/" "$f" >"$log" 2>&1 \
    || echo "${f#$root/}" >>"$out/failed"' _ || true
if [ -s "$out/failed" ]; then
  while read -r f; do
    echo "== $f"
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' \
      "$out/$(echo "$f" | tr / _).log" || true
  done < <(sort "$out/failed")
  echo "tidy: findings in $(wc -l <"$out/failed") file(s)" >&2
  exit 1
fi
echo "tidy: clean"
