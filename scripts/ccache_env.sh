# Sourced by the build scripts: ccache as the compiler launcher when it is installed, one cache
# shared between checkouts (CI builds a fresh clone each time; paths are hashed relative to the
# checkout). A user who cannot write the shared cache (/var/cache/tinttown, made by root) gets one
# of their own. Sets the array `launcher` to the CMake options that use it.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_NOHASHDIR=1 CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-${TINTTOWN_CACHE:-/var/cache/tinttown}/ccache}"
  probe="$CCACHE_DIR"
  [ -e "$probe" ] || probe="${CCACHE_DIR%/*}"
  if [ ! -w "$probe" ] || { [ -d "$CCACHE_DIR/tmp" ] && [ ! -w "$CCACHE_DIR/tmp" ]; }; then
    CCACHE_DIR="${XDG_CACHE_HOME:-$HOME/.cache}/tinttown/ccache"
  fi
  mkdir -p "$CCACHE_DIR" 2>/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
