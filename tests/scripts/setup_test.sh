#!/usr/bin/env bash
# scripts/setup.sh by purpose, against a stand-in package database: each purpose asks for its own
# packages only; a user other than root with them present goes on, with one missing is told which
# and how to install it; root installs exactly the missing ones.
#   setup_test.sh SOURCE_DIR
set -euo pipefail
setup="$1/scripts/setup.sh"
tmp="$(mktemp -d /tmp/tinttown-setup-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "setup test: $*" >&2
  exit 1
}
# Stand-ins: dpkg-query reads the installed packages from $tmp/installed, id -u says $FAKE_UID,
# apt-get writes its arguments to $tmp/apt.log, npm is there when $tmp/bin/npm is.
mkdir -p "$tmp/bin"
cat >"$tmp/bin/dpkg-query" <<'STUB'
#!/bin/sh
for p; do :; done
grep -qxF "$p" "$FAKE_DB" && printf 'install ok installed' && exit 0
exit 1
STUB
printf '#!/bin/sh\n[ "$1" = -u ] && echo "$FAKE_UID" && exit 0\nexec /usr/bin/id "$@"\n' >"$tmp/bin/id"
printf '#!/bin/sh\necho "$*" >>"$FAKE_APT_LOG"\n' >"$tmp/bin/apt-get"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/npm"
chmod +x "$tmp/bin/"*
export FAKE_DB="$tmp/installed" FAKE_APT_LOG="$tmp/apt.log"

list() { bash "$setup" --list "$1"; }
play="$(list play)" web="$(list web)" test="$(list test)"
# The game's build and window need none of the test, lint or browser tools.
for p in chromium emscripten libgtest-dev libbenchmark-dev clang-tidy-16 xvfb strace; do
  grep -qxF "$p" <<<"$play" && fail "play asks for $p"
done
grep -qxF libsdl2-dev <<<"$play" || fail "play does not ask for libsdl2-dev"
grep -qxF emscripten <<<"$web" || fail "web does not ask for emscripten"
grep -qxF chromium <<<"$web" && fail "web asks for chromium"
# The test command runs every build: each purpose's packages are among its own.
for p in $play $web; do grep -qxF "$p" <<<"$test" || fail "test lacks $p of play or web"; done

# run PURPOSE UID INSTALLED...: setup with exactly those packages installed.
run() {
  local purpose="$1" uid="$2"
  shift 2
  printf '%s\n' "$@" >"$tmp/installed"
  : >"$tmp/apt.log"
  set +e
  FAKE_UID="$uid" PATH="$tmp/bin:$PATH" bash "$setup" "$purpose" >"$tmp/out" 2>"$tmp/err"
  code=$?
  set -e
}
for purpose in play web test; do
  all="$(list "$purpose")"
  # shellcheck disable=SC2086
  run "$purpose" 1000 $all
  [ "$code" = 0 ] && [ ! -s "$tmp/err" ] || fail "$purpose with every package present: exit $code, $(cat "$tmp/err")"
  [ ! -s "$tmp/apt.log" ] || fail "$purpose with every package present called apt-get"
  # One missing, as a user: its name and the command that installs it, and exit 1.
  gone="$(sed -n 5p <<<"$all")"
  # shellcheck disable=SC2086
  run "$purpose" 1000 $(grep -vxF "$gone" <<<"$all")
  [ "$code" = 1 ] || fail "$purpose without $gone, as a user: exit $code"
  grep -q "not installed: $gone\$" "$tmp/err" || fail "$purpose without $gone does not name it alone: $(cat "$tmp/err")"
  grep -q "apt-get install -y --no-install-recommends $gone\$" "$tmp/err" ||
    fail "$purpose without $gone does not give the command: $(cat "$tmp/err")"
  # As root it installs that one and nothing else.
  # shellcheck disable=SC2086
  run "$purpose" 0 $(grep -vxF "$gone" <<<"$all")
  [ "$code" = 0 ] || fail "$purpose without $gone, as root: exit $code"
  grep -q "install -y -q --no-install-recommends $gone\$" "$tmp/apt.log" || fail "root did not install $gone: $(cat "$tmp/apt.log")"
done
# Playing asks nothing of the test tools even when all of them are missing.
# shellcheck disable=SC2086
run play 1000 $play
[ "$code" = 0 ] || fail "play failed without the test packages"
run play 1000
grep -q "playing needs these Debian packages" "$tmp/err" || fail "play without packages says: $(cat "$tmp/err")"
run bogus 1000
[ "$code" = 2 ] || fail "an unknown purpose gives exit $code"
echo "setup test: play $(wc -l <<<"$play"), web $(wc -l <<<"$web"), test $(wc -l <<<"$test") packages"
