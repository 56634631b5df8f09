#!/usr/bin/env bash
# Builds everything into build/: the native core, tools and tests, the data into the
# ready-to-run folder build/dist, and the Windows programs for x86_64 and i686.
#   tools/build.sh [--programs] [native|asan|win64|win32|all]...
# --programs builds only what playing needs: the data (native) and the programs (win64, win32),
# no tests. The sanitizer build (asan) builds its tests only: it exists to run them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${TAV_JOBS:-$(nproc)}"
dist="$root/build/dist"
# Clones of the tree side by side share a compiler cache: paths under their common parent are
# made relative, and the build folder's own path is not part of what is cached.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# Root builds only a tree of its own: a build as root in a user's checkout would leave build/
# (and the Wine prefix and play/ after it) owned by root, and the user's next build would fail.
owner=$(stat -c %u "$root")
if [ "$(id -u)" = 0 ] && [ "$owner" != 0 ]; then
  echo "build: this checkout belongs to $(stat -c %U "$root"); build as that user, not as root" >&2
  echo "build: (as root, run only tools/setup.sh, once, to install what the builds need)" >&2
  exit 1
fi
if [ -e build ] && [ ! -w build ]; then
  echo "build: $root/build belongs to $(stat -c %U build) (an earlier build as another user); remove it as that user" >&2
  exit 1
fi

programs=0
if [ "${1:-}" = --programs ]; then
  programs=1
  shift
fi

# Builds of this tree wait for each other (tools/play.sh and tools/test.sh build through this
# script): two at once would write the same programs and the same ready-to-run folder, and one
# could install the other's half-written files. A script that holds the lock already (play.sh,
# around its build and the installation into the player's folder) names the tree in
# TAV_BUILD_LOCKED.
if [ "${TAV_BUILD_LOCKED:-}" != "$root" ]; then
  mkdir -p build
  exec {lock}>build/.lock
  if ! flock -n "$lock"; then
    echo "build: waiting for another build of this tree to finish (it holds $root/build/.lock)" >&2
    flock "$lock"
  fi
  export TAV_BUILD_LOCKED="$root"
fi

# A build folder is configured when it is new or its settings change; after that the build
# itself configures it again when a CMakeLists.txt changed, so that a build with nothing
# changed does nothing.
configure_and_build() { # dir, the targets ("" for all), extra cmake args...
  local dir="$1" targets="$2" settings
  shift 2
  settings="$(printf '%s\n' "-DTAV_DIST_DIR=$dist" "$@")"
  if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$dir/.tav-configured" 2>/dev/null)" != "$settings" ]; then
    rm -f "$dir/.tav-configured"
    cmake -S . -B "$dir" -DTAV_DIST_DIR="$dist" "$@" >/dev/null
    printf '%s\n' "$settings" >"$dir/.tav-configured"
  fi
  cmake --build "$dir" -j "$jobs" ${targets:+--target $targets}
}
program_targets() { [ "$programs" = 1 ] && echo "$1" || true; }

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(all)
for t in "${targets[@]}"; do
  case "$t" in
    native) configure_and_build build/native "$(program_targets dist_data)" ;;
    asan)   configure_and_build build/native-asan "core_tests editor_tests" -DTAV_SANITIZE=ON ;;
    win64)  configure_and_build build/win64 "$(program_targets dist_programs)" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake ;;
    # The 32-bit programs go to a folder of their own: they cannot run here.
    win32)  dist="$root/build/dist-win32" configure_and_build build/win32 "" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DTAV_BUILD_TESTS=OFF ;;
    all)    if [ "$programs" = 1 ]; then "$0" --programs native win64 win32; else "$0" native asan win64 win32; fi ;;
    *) echo "build: unknown target $t" >&2; exit 2 ;;
  esac
done
