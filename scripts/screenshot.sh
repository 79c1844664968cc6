#!/usr/bin/env bash
# Makes the README's pictures with the real program: it renders on a fixed step until the given
# game time, saves the window's frame as PNG and quits. Without a display it runs under a
# virtual X server (xvfb-run) with Mesa's software OpenGL. Each picture starts from a fresh,
# temporary data dir, so a first-run level is shown and no saves are touched.
#   scripts/screenshot.sh                      docs/showcase.png, docs/paint.png, a purchase with its
#                                              feedback (docs/purchase.png) and the level-complete
#                                              screen (docs/level_complete.png), both played by the
#                                              built-in player, the street (docs/street0-2.png) and
#                                              the street from above (docs/city.png), after five
#                                              autoplayed levels, and the F1 inspector over level 1
#                                              (docs/devtools.png); on a 9:19.5 phone an upgrade
#                                              with its feedback (docs/upgrade.png), the barn's
#                                              choices (docs/choices.png), the street
#                                              (docs/street_tall.png), the fifth house's
#                                              fountain (docs/street_piece.png), the empty lot
#                                              after it (docs/street_site.png) and the welcome
#                                              back (docs/welcome.png)
#   scripts/screenshot.sh SCENE FILE SECONDS   one picture (SCENE e.g. Scenes/Main)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# No sound card needed for a picture.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

shoot() {
  local scene="$1" out="$2" at="$3" data="${4:-}" extra=("${@:5}") fresh=""
  mkdir -p "$(dirname "$out")"
  if [ -z "$data" ]; then data="$(mktemp -d)"; fresh=1; fi
  local cmd=(build/app/tinttown --scene "$scene" --screenshot "$out" --at "$at" --data-dir "$data" "${extra[@]}")
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null 2>&1 || { echo "screenshot: no display and no xvfb-run (install xvfb)" >&2; exit 1; }
    xvfb-run -a -s "-screen 0 1280x1024x24" "${cmd[@]}"
  else
    "${cmd[@]}"
  fi
  [ -n "$fresh" ] && rm -rf "$data"
  echo "wrote $out"
}

if [ $# -ge 3 ]; then
  shoot "$1" "$2" "$3"
else
  shoot Scenes/Showcase docs/showcase.png 2
  shoot Scenes/Main docs/paint.png 6
  # The built-in player on the fixed step: its first purchase lands at about 2.3 s (coins fly to
  # the walls, "-45" floats up), the level-complete screen is up from about 11.5 s to 12 s.
  shoot Scenes/Main docs/purchase.png 2.5 "" --autoplay
  shoot Scenes/Main docs/level_complete.png 11.8 "" --autoplay
  # Its first upgrade, at about 14 s on a 9:19.5 phone: coins fly from the counter to the house,
  # "-10" floats up, the bar has dropped already, the model sparkles as it grows.
  shoot Scenes/Main docs/upgrade.png 14.2 "" --autoplay --size 540x1170
  # The street after five levels played by the built-in player (it buys upgrades on its visits).
  street="$(mktemp -d)"
  build/app/tinttown --headless --autoplay --levels 5 --seed 2 --data-dir "$street" >/dev/null 2>&1
  for spot in 0 1 2; do shoot Scenes/Main "docs/street$spot.png" 2.5 "$street" --spot "$spot"; done
  shoot Scenes/Main docs/city.png 2.5 "$street" --spot 1 --overview
  # A 9:19.5 phone: the barn's walls (a tile per look, each value beside its price), the street
  # with COLLECT ALL, and the welcome back after a night away (the quit time set 8 hours back).
  choices="$(mktemp -d)"
  build/app/tinttown --data-dir "$choices" prefs set CURRENT_LEVEL int 3 >/dev/null
  build/app/tinttown --data-dir "$choices" prefs set TUTORIAL_SHOWN int 1 >/dev/null
  shoot Scenes/Main docs/choices.png 7 "$choices" --size 540x1170
  rm -rf "$choices"
  shoot Scenes/Main docs/street_tall.png 2.5 "$street" --spot 2 --size 540x1170
  # The fifth house brought the town its fountain, between its lot and the next (the street
  # scrolled halfway), and that next lot, empty, says which level builds there.
  shoot Scenes/Main docs/street_piece.png 2.5 "$street" --spot 4.5 --size 540x1170
  shoot Scenes/Main docs/street_site.png 2.5 "$street" --spot 5 --size 540x1170
  away="$(mktemp -d)"
  cp -r "$street/." "$away"
  build/app/tinttown --data-dir "$away" prefs set APPLICATION_QUIT_PAUSE_TIME text \
    "$(date -d '8 hours ago' '+%m/%d/%Y %H:%M:%S')" >/dev/null
  shoot Scenes/Main docs/welcome.png 2 "$away" --spot 2 --size 540x1170
  rm -rf "$away" "$street"
  # The street after fifty levels from above, and every house painted with its dearest choices.
  street="$(mktemp -d)"
  build/app/tinttown --headless --autoplay --levels 50 --seed 2 --data-dir "$street" >/dev/null 2>&1
  shoot Scenes/Main docs/street50.png 2.5 "$street" --spot 24 --overview --size 1280x720
  rm -rf "$street"
  bash scripts/house_sheet.sh docs/houses.png
  # The inspector open on the level flow, its fields listed below the scene tree.
  shoot Scenes/Main docs/devtools.png 3 "" --inspect LevelFlow
fi
