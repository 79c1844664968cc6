#!/usr/bin/env bash
# Builds the browser version into build-web/ (WebAssembly through Debian's emscripten) and serves
# it on 127.0.0.1 (TINTTOWN_WEB_PORT, default 8080). --build-only builds and stops. The generated
# textures and sounds come from the native build's content generator, made first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh web
jobs="${TINTTOWN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# A fresh native tree for the content alone: the test packages may be missing.
[ -f build/CMakeCache.txt ] || cmake --preset default -DTINTTOWN_BUILD_TESTS=OFF -DTINTTOWN_BUILD_BENCH=OFF >/dev/null
cmake --build build --target tinttown_content -j "$jobs" >/dev/null
# emscripten's optimizer finds Debian's acorn only there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
sqlite_dir="$(bash scripts/setup.sh --sqlite-dir)"
source scripts/ccache_env.sh
# Built for size: the page downloads on a phone's network.
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DTINTTOWN_WEB_RESOURCES="$PWD/build/resources" -DTINTTOWN_SQLITE_DIR="$sqlite_dir" "${launcher[@]}" >/dev/null
cmake --build build-web -j "$jobs"
[ "${1:-}" = --build-only ] && exit 0
port="${TINTTOWN_WEB_PORT:-8080}"
echo "Tinttown in the browser: open http://127.0.0.1:$port/tinttown.html (Ctrl+C stops the server)"
exec python3 scripts/web_serve.py build-web/web "$port" >/dev/null
