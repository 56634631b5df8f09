#!/usr/bin/env bash
# Builds everything into build/: the native core, tools and tests, the data into the
# ready-to-run folder build/dist, and the Windows programs for x86_64 and i686.
#   tools/build.sh [native|asan|win64|win32|all]...
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${TAV_JOBS:-$(nproc)}"
dist="$root/build/dist"
# Clones of the tree side by side share a compiler cache: paths under their common parent are
# made relative, and the build folder's own path is not part of what is cached.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

configure_and_build() { # dir, extra cmake args...
  local dir="$1"; shift
  cmake -S . -B "$dir" -DTAV_DIST_DIR="$dist" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(all)
for t in "${targets[@]}"; do
  case "$t" in
    native) configure_and_build build/native ;;
    asan)   configure_and_build build/native-asan -DTAV_SANITIZE=ON ;;
    win64)  configure_and_build build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake ;;
    # The 32-bit programs go to a folder of their own: they cannot run here.
    win32)  dist="$root/build/dist-win32" configure_and_build build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DTAV_BUILD_TESTS=OFF ;;
    all)    "$0" native asan win64 win32 ;;
    *) echo "build: unknown target $t" >&2; exit 2 ;;
  esac
done
