#!/usr/bin/env bash
# Runs every command block of README.md as it is written, from the repository's root, with HOME
# and XDG_DATA_HOME in a scratch folder, so no example can rot unseen. A block runs as one script
# and must succeed. The commands that run until they are closed (the window, the game through
# scripts/play.sh, the server of scripts/web.sh) run one by one until they are ready (the scene
# loaded, the page served and fetched), are then closed with SIGTERM as a user would, and must
# end cleanly without an error line. `bash scripts/test.sh` is not run: it is what runs this.
# Needs the default build (scripts/test.sh runs this after the tests).
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
tmp="$(mktemp -d /tmp/tinttown-readme-XXXXXX)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL -- "-$pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data"
mkdir -p "$HOME" "$XDG_DATA_HOME"
# The browser build's server on a port nobody else uses.
TINTTOWN_WEB_PORT="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
export TINTTOWN_WEB_PORT
failures=0
fail() {
  echo "readme test: $*" >&2
  failures=$((failures + 1))
}

# What a command line does when it is run as written: "skip", "window", "serve" or "ends".
kind_of() {
  local line="${1%%#*}"
  line="${line%"${line##*[![:space:]]}"}"
  case "$line" in
    "bash scripts/test.sh") echo skip ;;
    "bash scripts/play.sh") echo window ;;
    "bash scripts/web.sh") echo serve ;;
    build/app/tinttown*)
      # The program ends by itself in these modes and with these options; else its window runs.
      if [[ " $line " =~ \ (--headless|prefs|validate|simulate|--help|--version|--seconds|--screenshot|--levels)\  ]]; then
        echo ends
      else
        echo window
      fi
      ;;
    *) echo ends ;;
  esac
}

# Runs LINE until its output says it is ready, checks it, closes it with SIGTERM.
run_until_ready() {
  local line="$1" kind="$2" out="$tmp/out" err="$tmp/err" limit ready
  if [ "$kind" = window ] && [ -z "${DISPLAY:-}" ]; then
    echo "readme test: no display; not run: $line"
    return
  fi
  [ "$kind" = serve ] && limit=1800 || limit=900  # the first run of a script builds
  : >"$out"
  : >"$err"
  setsid bash -c "$line" >"$out" 2>"$err" &
  pid=$!
  ready=""
  for ((i = 0; i < limit * 2; i++)); do
    if [ "$kind" = window ] && grep -q '^\[info\] Scene Scenes/.* loaded' "$err"; then
      sleep 2  # a few seconds of frames
      ready=yes
    elif [ "$kind" = serve ] && grep -q 'Tinttown in the browser: open http' "$out"; then
      sleep 1
      local url
      url="$(grep -o 'http://127.0.0.1:[0-9]*/[a-z.]*' "$out" | head -1)"
      python3 -c 'import sys, urllib.request; page = urllib.request.urlopen(sys.argv[1], timeout=30).read(); sys.exit(0 if b"<canvas" in page else 1)' "$url" ||
        fail "$line: $url did not answer with the game's page"
      ready=yes
    fi
    [ -n "$ready" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  if [ -z "$ready" ]; then
    if kill -0 "$pid" 2>/dev/null; then
      fail "$line: not ready within $limit s"
    else
      wait "$pid" && code=0 || code=$?
      fail "$line: ended with $code before it was ready: $(tail -3 "$err")"
    fi
    kill -KILL -- "-$pid" 2>/dev/null || true
    pid=""
    return
  fi
  kill -0 "$pid" 2>/dev/null || fail "$line: ended by itself after it was ready: $(tail -3 "$err")"
  kill -TERM -- "-$pid" 2>/dev/null || true
  local code=0
  for ((i = 0; i < 60 && code == 0; i++)); do
    kill -0 "$pid" 2>/dev/null || code=1
    [ "$code" = 0 ] && sleep 0.5
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$line: still running 30 s after SIGTERM"
    kill -KILL -- "-$pid" 2>/dev/null || true
  fi
  wait "$pid" && code=0 || code=$?
  pid=""
  [ "$code" = 0 ] || [ "$code" = 143 ] || fail "$line: closed with SIGTERM, it ended with $code: $(tail -3 "$err")"
  if grep -q '^\[error\]' "$err"; then fail "$line: an error line: $(grep -m1 '^\[error\]' "$err")"; fi
  echo "readme test: ran until closed: $line"
}

awk -v dir="$tmp" '/^```sh$/ { n++; inblock = 1; next } /^```$/ { inblock = 0; next }
  inblock { print > (dir "/block-" sprintf("%02d", n) ".sh") }' README.md
blocks=("$tmp"/block-*.sh)
[ "${#blocks[@]}" -ge 5 ] || fail "README.md has only ${#blocks[@]} command blocks"
for block in "${blocks[@]}"; do
  special=""
  while IFS= read -r line; do
    [ "$(kind_of "$line")" = ends ] || special=yes
  done <"$block"
  if [ -z "$special" ]; then
    # The block as one script: its lines share their variables, and each must succeed.
    if timeout -k 10 900 bash -e -o pipefail "$block" >"$tmp/out" 2>"$tmp/err"; then
      echo "readme test: ran $(grep -cv '^\s*$' "$block") lines: $(head -c 70 "$block" | head -1)"
    else
      fail "the block starting '$(head -1 "$block")' failed: $(tail -5 "$tmp/err")"
    fi
    continue
  fi
  while IFS= read -r line; do
    [ -z "${line// /}" ] && continue
    kind="$(kind_of "$line")"
    case "$kind" in
      skip) echo "readme test: not run (it runs this test): $line" ;;
      ends) timeout -k 10 900 bash -e -o pipefail -c "$line" >"$tmp/out" 2>"$tmp/err" ||
        fail "$line failed: $(tail -3 "$tmp/err")" ;;
      *) run_until_ready "$line" "$kind" ;;
    esac
  done <"$block"
done
cd "$root"
[ "$failures" = 0 ] || {
  echo "readme test: $failures command(s) of README.md do not work as written" >&2
  exit 1
}
echo "readme test: every command block of README.md works as written"
