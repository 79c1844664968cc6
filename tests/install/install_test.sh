#!/usr/bin/env bash
# The program as people get it: `cmake --install` into a prefix that is then moved, and the
# Debian package CPack makes, each checked and played (a level with the built-in player) from a
# working directory outside both the build and the installed tree.
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
tmp="$(mktemp -d /tmp/tinttown-install-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}
version="$("$build/app/tinttown" --version)"
# Every run has a deadline, below the harness's own, and says what it waited for.
bounded() {
  local what="$1"
  shift
  timeout -k 5 120 "$@" && return 0
  local code=$?
  [ "$code" = 124 ] && fail "$what did not end within 120 s and was stopped"
  return "$code"
}

# The program at $1 completes level 1 headless, validates its own resources and says its version.
plays_a_level() {
  local bin="$1" data="$tmp/data-$2"
  (cd "$tmp/elsewhere" && bounded "$2: level 1" "$bin" --headless --autoplay --levels 1 --data-dir "$data" \
    >"$tmp/out" 2>"$tmp/err") ||
    fail "$2: the level did not play: $(tail -3 "$tmp/err")"
  grep -q "^level 1 complete" "$tmp/out" || fail "$2: no \"level 1 complete\" line"
  [ "$("$bin" prefs get CURRENT_LEVEL --data-dir "$data")" = 2 ] || fail "$2: CURRENT_LEVEL is not 2 after level 1"
  (cd "$tmp/elsewhere" && bounded "$2: validate" "$bin" validate >"$tmp/out" 2>"$tmp/err") || fail "$2: validate failed: $(head -3 "$tmp/err")"
  [ "$("$bin" --version)" = "$version" ] || fail "$2: --version says $("$bin" --version), the build $version"
}

# 1. Installed into a prefix, then moved: every path the program follows is relative to itself.
mkdir "$tmp/elsewhere"
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"
for f in bin/tinttown lib/tinttown/libtinttown_platform.so share/tinttown/resources/Scenes/Main.json \
  share/applications/tinttown.desktop share/icons/hicolor/256x256/apps/tinttown.png \
  share/man/man6/tinttown.6.gz share/doc/tinttown/copyright share/doc/tinttown/NOTICES.md \
  share/doc/tinttown/CHANGELOG.md; do
  [ -e "$tmp/moved/$f" ] || fail "the install has no $f"
done
plays_a_level "$tmp/moved/bin/tinttown" installed
# The manual page is the program's own help.
zcat "$tmp/moved/share/man/man6/tinttown.6.gz" | grep -q '^\.SH EXIT CODES' || fail "the manual page has no exit codes"
zcat "$tmp/moved/share/man/man6/tinttown.6.gz" | grep -q "$version" || fail "the manual page is not of $version"
# In a window the moved tree's own desktop runtime opens, not the build's.
if [ -n "${DISPLAY:-}" ] && [ -e "$build/desktop/libtinttown_desktop.so" ]; then
  (cd "$tmp/elsewhere" && LD_DEBUG=files bounded "the installed window" "$tmp/moved/bin/tinttown" --seconds 1 \
    --data-dir "$tmp/data-window" >"$tmp/out" 2>"$tmp/err") || fail "the installed window did not run: $(grep -v '^ *[0-9]*:' "$tmp/err" | tail -3)"
  grep -q "calling init: $tmp/moved/lib/tinttown/libtinttown_desktop.so" "$tmp/err" ||
    fail "the window did not load the installed desktop runtime"
else
  echo "install test: no display; the installed window is not opened"
fi

# 2. The Debian package: its files, its version, the libraries it depends on, and a level played
# from the unpacked tree.
bounded cpack cpack --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 || fail "cpack failed: $(tail -5 "$tmp/cpack.log")"
deb="$tmp/pkg/tinttown_${version#tinttown }_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb"
[ "$(dpkg-deb -f "$deb" Package)" = tinttown ] || fail "the package is not named tinttown"
[ "$(dpkg-deb -f "$deb" Version)" = "${version#tinttown }" ] || fail "the package's version is not ${version#tinttown }"
depends="$(dpkg-deb -f "$deb" Depends)"
for p in libsdl2-2.0-0 libopenal1 libsndfile1 libepoxy0 libsqlite3-0 libstdc++6 libgl1 fonts-dejavu-core; do
  [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "the package does not depend on $p: $depends"
done
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/tinttown ./usr/lib/tinttown/libtinttown_desktop.so ./usr/share/tinttown/resources/Scenes/Main.json \
  ./usr/share/applications/tinttown.desktop ./usr/share/icons/hicolor/256x256/apps/tinttown.png \
  ./usr/share/man/man6/tinttown.6.gz ./usr/share/doc/tinttown/copyright ./usr/share/doc/tinttown/NOTICES.md; do
  grep -qxF "$f" <<<"$contents" || fail "the package has no $f"
done
# Nothing of the build tree: no tests, benchmarks or generator.
if grep -E 'tests_|bench_|make_content' <<<"$contents"; then fail "the package carries build-only programs"; fi
dpkg -x "$deb" "$tmp/unpacked"
plays_a_level "$tmp/unpacked/usr/bin/tinttown" unpacked
echo "install test: $version installs, moves, packages ($(du -k "$deb" | cut -f1) KB) and plays"
