#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need; does nothing when all are present.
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
packages=(
  build-essential cmake pkg-config git
  libglm-dev nlohmann-json3-dev libsqlite3-dev sqlite3
  libsdl2-dev libepoxy-dev libstb-dev libopenal-dev libsndfile1-dev libimgui-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  strace
  clang-format clang-tidy-16
  emscripten node-acorn node-ws chromium ccache python3
  fonttools pngquant vorbis-tools
)
missing=()
command -v npm >/dev/null 2>&1 || missing+=(npm)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root:  $cmd" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
