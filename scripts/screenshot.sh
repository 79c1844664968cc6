#!/usr/bin/env bash
# Makes the README's pictures with the real program: it renders on a fixed step until the given
# game time, saves the window's frame as PNG and quits. Without a display it runs under a
# virtual X server (xvfb-run) with Mesa's software OpenGL. Each picture starts from a fresh,
# temporary data dir, so a first-run level is shown and no saves are touched.
#   scripts/screenshot.sh                      docs/showcase.png and docs/paint.png
#   scripts/screenshot.sh SCENE FILE SECONDS   one picture (SCENE e.g. Scenes/Main)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# No sound card needed for a picture.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

shoot() {
  local scene="$1" out="$2" at="$3" data
  mkdir -p "$(dirname "$out")"
  data="$(mktemp -d)"
  local cmd=(build/app/tinttown --scene "$scene" --screenshot "$out" --at "$at" --data-dir "$data")
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null 2>&1 || { echo "screenshot: no display and no xvfb-run (install xvfb)" >&2; exit 1; }
    xvfb-run -a -s "-screen 0 1280x1024x24" "${cmd[@]}"
  else
    "${cmd[@]}"
  fi
  rm -rf "$data"
  echo "wrote $out"
}

if [ $# -ge 3 ]; then
  shoot "$1" "$2" "$3"
else
  shoot Scenes/Showcase docs/showcase.png 2
  shoot Scenes/Main docs/paint.png 6
fi
