#!/usr/bin/env bash
# Runs the browser tests (scripts/web_test.sh) and writes their figures into the section "In the
# browser" of docs/PERFORMANCE.md, leaving the rest of the file (scripts/perf_report.sh's) as it
# is: the first frame and the bytes on an emulated phone, how long a purchase is at risk from a
# crash, the buy button against the phone's safe-area insets, and frames per second by pixel
# ratio in the paint view and on a street of 30 houses. Exits with the tests' status. --from LOG takes the
# figures from the output of an earlier run instead.
set -uo pipefail
cd "$(dirname "$0")/.."
out=docs/PERFORMANCE.md
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if [ "${1:-}" = --from ]; then
  cp "$2" "$log"
  status=0
else
  bash scripts/web_test.sh 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
fi
phone="$(grep -m1 '^phone: first frame' "$log" || echo 'phone: not measured (the test stopped before it)')"
risk="$(grep -m1 '^a purchase is lost by a crash' "$log" || echo 'not measured')"
kept="$(grep -m1 '^killed .* after the purchase' "$log" || echo 'not measured')"
aa="$(grep -m1 '^phone: antialiasing' "$log" || echo 'phone: not measured')"
insets="$(grep -m1 '^phone with insets' "$log" || echo 'phone with insets: not measured')"
fps="$(sed -n '/^frames per second:/,/^[^ ]/p' "$log" | grep '^  ' | sed 's/^  /| /; s/: / | /; s/ fps antialiased, / | /; s/ fps without/ /; s/$/ |/')"
section="$(mktemp)"
{
  echo "## In the browser"
  echo
  echo "Written by \`scripts/web_perf.sh\` from the browser tests (\`tests/web/browser_test.js\`) in headless"
  echo "chromium with SwiftShader's software WebGL 2 on the machine above, commit"
  echo "$(git rev-parse --short HEAD 2>/dev/null || echo unknown), $(date -u '+%Y-%m-%d %H:%M UTC'). The phone is Chromium's emulation: 390x844 at a"
  echo "pixel ratio of 3, touch, a 4x slower CPU, 9 Mbit/s with 150 ms round trips, nothing cached."
  echo "Targets: first frame under 2.5 s, under 1.5 MB downloaded (compressed), a purchase at risk from a"
  echo "crash for under 100 ms."
  echo
  echo "| Figure | Value |"
  echo "|---|---|"
  echo "| first frame and download on the phone | ${phone#phone: } |"
  echo "| a purchase at risk from a crash | ${risk#a purchase is lost by a crash for } |"
  echo "| the browser killed after a purchase | ${kept} |"
  echo "| antialiasing picked by frame time on the phone | ${aa#phone: } |"
  echo "| safe-area insets on the phone | ${insets#phone with } |"
  echo
  echo "Frames per second (no CPU throttle; the buffer's pixel ratio is capped at 2 unless marked uncapped):"
  echo
  echo "| View and pixel ratio (drawing buffer) | Frames per second, antialiased | without |"
  echo "|---|---|---|"
  [ -n "$fps" ] && echo "$fps" || echo "| not measured | |"
} >"$section"
if [ -f "$out" ]; then
  sed '/^## In the browser/,$d' "$out" >"$out.new"
else
  : >"$out.new"
fi
[ -s "$out.new" ] && [ -n "$(tail -c1 "$out.new")" ] && echo >>"$out.new"
[ -s "$out.new" ] && [ -n "$(tail -1 "$out.new")" ] && echo >>"$out.new"
cat "$section" >>"$out.new"
rm -f "$section"
mv "$out.new" "$out"
echo "wrote the browser section of $out" >&2
exit "$status"
