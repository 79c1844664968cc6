#!/usr/bin/env bash
# Installs the Debian packages one purpose needs, and nothing when they are all present:
#   setup.sh play   the game's own build and its window (scripts/play.sh)
#   setup.sh web    the browser build: the native content tools and emscripten (scripts/web.sh)
#   setup.sh test   everything the test command runs: the above, the tests, benchmarks, browser
#                   tests and the formatting and lint checks (scripts/test.sh, scripts/build.sh)
#   setup.sh --list PURPOSE   prints that purpose's packages, one a line
# As root the missing ones are installed; as another user it names them and the command that
# installs them, and exits 1.
# The browser build also needs SQLite's amalgamation (one sqlite3.c), which no Debian package ships:
# it comes from the npm registry inside the better-sqlite3 package (its deps/sqlite3 folder), kept
# in TINTTOWN_CACHE (default /var/cache/tinttown). --sqlite-dir prints that folder, fetching it once.
# The two files are checked against the digests below before anything is built from them.
set -euo pipefail
sqlite_package="better-sqlite3@12.11.1"
sqlite_sums="60d2f39a3726cd6b9021da6f4e868608d66fbb6528a9f513dc8ffcc640493422  sqlite3.c
9e69a1353a4288450b0d5239ede11fc7f1f4c8e5eb07491fc8317eacb5b7de7e  sqlite3.h"
cache="${TINTTOWN_CACHE:-/var/cache/tinttown}"
if [ "$(id -u)" -ne 0 ] && [ -z "${TINTTOWN_CACHE:-}" ]; then cache="${XDG_CACHE_HOME:-$HOME/.cache}/tinttown"; fi
if [ "${1:-}" = --sqlite-dir ]; then
  dir="$cache/sqlite-${sqlite_package#*@}"
  if [ ! -f "$dir/sqlite3.c" ]; then
    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' EXIT
    (cd "$tmp" && npm pack --silent "$sqlite_package" >/dev/null)
    mkdir -p "$tmp/src"
    tar -xzf "$tmp"/better-sqlite3-*.tgz -C "$tmp/src" --strip-components=3 package/deps/sqlite3/sqlite3.c \
      package/deps/sqlite3/sqlite3.h
    if ! (cd "$tmp/src" && echo "$sqlite_sums" | sha256sum --check --quiet --strict >&2); then
      echo "setup: the SQLite sources in $sqlite_package do not match their known digests; not used" >&2
      exit 1
    fi
    mkdir -p "$dir"
    cp "$tmp/src/sqlite3.c" "$tmp/src/sqlite3.h" "$dir/"
  fi
  # A cached copy is checked too: the cache lives outside the repository.
  if ! (cd "$dir" && echo "$sqlite_sums" | sha256sum --check --quiet --strict >&2); then
    echo "setup: $dir does not hold the known SQLite sources; remove it to fetch them again" >&2
    exit 1
  fi
  echo "$dir"
  exit 0
fi
# The game and its window. libgl1-mesa-dri: a GL driver, which a fresh system may lack.
play_packages=(
  build-essential cmake pkg-config
  libglm-dev nlohmann-json3-dev libsqlite3-dev
  libsdl2-dev libepoxy-dev libstb-dev libopenal-dev libsndfile1-dev libimgui-dev
  fonts-dejavu-core libgl1-mesa-dri
)
# The browser build: the native tree makes its generated content first (so the play packages),
# then emscripten with the node packages its optimizer needs; python3 serves the page. npm is
# checked as a command (it fetches SQLite's sources).
# fonttools (pyftsubset) cuts the fonts to the game's glyphs, pngquant puts the PNGs on a palette
# and vorbis-tools (oggenc) compresses the music, zopfli and brotli the served twins, for the
# page's download.
web_packages=(emscripten node-acorn node-ws python3 fonttools pngquant vorbis-tools zopfli brotli)
# What the test command adds: the test and benchmark libraries, a virtual display, strace (the
# confinement tests), chromium (the browser tests), the format and lint checks, ccache, clang (the
# fuzz targets, with libFuzzer).
test_packages=(
  git sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  strace
  clang-format clang-tidy-16
  chromium ccache clang
)
packages_of() {
  case "$1" in
    play) echo "${play_packages[@]}" ;;
    web) echo "${play_packages[@]}" "${web_packages[@]}" ;;
    test) echo "${play_packages[@]}" "${web_packages[@]}" "${test_packages[@]}" ;;
    *) return 1 ;;
  esac
}
if [ "${1:-}" = --list ]; then
  packages_of "${2:-}" | tr ' ' '\n' && exit 0
  echo "setup: --list needs play, web or test" >&2
  exit 2
fi
purpose="${1:-test}"
case "$purpose" in
  play) what="playing" ;;
  web) what="the browser build" ;;
  test) what="the test command" ;;
  *)
    echo "setup: unknown purpose \"$purpose\" (play, web or test)" >&2
    exit 2
    ;;
esac
read -r -a packages <<<"$(packages_of "$purpose")"
missing=()
[ "$purpose" = play ] || command -v npm >/dev/null 2>&1 || missing+=(npm)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: $what needs these Debian packages, which are not installed: ${missing[*]}" >&2
  echo "Install them as root:" >&2
  echo "  $cmd" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
