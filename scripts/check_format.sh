#!/usr/bin/env bash
# Fails, listing the files, when a tracked .cpp/.h file is not formatted with the repository's
# .clang-format (fix one with: clang-format -i FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
fmt="${CLANG_FORMAT:-clang-format}"
if ! command -v "$fmt" >/dev/null 2>&1; then
  echo "check_format: $fmt not found (bash scripts/setup.sh installs it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' -t files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
present=()
for f in "${files[@]}"; do [ -f "$f" ] && present+=("$f"); done  # skips deleted, not yet committed
# One clang-format for all files; its findings name each file ("FILE:LINE:COL: error: ...").
mapfile -t bad < <(printf '%s\0' "${present[@]}" | xargs -0 "$fmt" --dry-run --Werror 2>&1 >/dev/null \
  | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "check_format: ${#bad[@]} file(s) not formatted with .clang-format:" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check_format: ${#present[@]} files formatted"
