#!/usr/bin/env bash
# docs/houses.png: every house the game plays, each on its own street lot as the street shows
# it, painted with its dearest choice on every object, ten to a row. Called by screenshot.sh
# (display and sound settings come from there); each house gets a fresh temporary data dir
# holding one finished level whose choices are the dearest ones.
#   bash scripts/house_sheet.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/houses.png}"
bin=build/app/tinttown
res=build/resources
count="$(grep -o '"housesCount": [0-9]*' resources/Scenes/Main.json | head -n 1 | grep -o '[0-9]*$')"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots=()
for ((k = 0; k < count; k++)); do
  data="$work/data$k"
  mkdir -p "$data"
  {
    echo "CURRENT_LEVEL int 2"
    echo "TUTORIAL_SHOWN int 1"
    echo "CITY_OCCUPIED_SPOTS int 1"
    echo "SPOT_0HOUSE text 1,House_$k,0,-1"
    python3 scripts/dearest_choices.py "$res" "House_$k" 1 | sed 's/ / int /'
  } | while read -r key kind value; do "$bin" --data-dir "$data" prefs set "$key" "$kind" "$value" >/dev/null; done
  run=("$bin" --scene Scenes/Main --data-dir "$data" --spot 0 --screenshot "$work/house$k.png" --at 2.5 --size 360x640)
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" >/dev/null 2>&1
  else
    "${run[@]}" >/dev/null 2>&1
  fi
  shots+=("$work/house$k.png")
done
python3 scripts/contact_sheet.py "$out" 10 180 "${shots[@]}"
echo "wrote $out"
