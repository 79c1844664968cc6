#!/usr/bin/env bash
# Makes the README's picture of the showcase scene with the real program: it renders on a fixed
# step until game time 2 s, saves the window's frame as docs/showcase.png and quits. Without a
# display it runs under a virtual X server (xvfb-run) with Mesa's software OpenGL.
#   scripts/screenshot.sh [FILE] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/showcase.png}"
at="${2:-2}"
bash scripts/build.sh
mkdir -p "$(dirname "$out")"
# No sound card needed for a picture.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
cmd=(build/app/tinttown --scene Scenes/Showcase --screenshot "$out" --at "$at")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null 2>&1 || { echo "screenshot: no display and no xvfb-run (install xvfb)" >&2; exit 1; }
  xvfb-run -a -s "-screen 0 1280x1024x24" "${cmd[@]}"
else
  "${cmd[@]}"
fi
echo "wrote $out"
