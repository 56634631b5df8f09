#!/usr/bin/env bash
# Sets up the machine if needed, builds all four builds and runs every test: native tests plain
# and under ASan/UBSan, then the Windows tests and end-to-end checks under Wine, side by side in
# lanes of their own (TAV_LANES at once; each lane has its own Wine prefix and Xvfb display).
# The 32-bit build is compiled and linked only. Each step's wall time and processor time
# (user + system, of the step's own processes) is printed as it ends, and all of them at the end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
cores=$(nproc)
# Wine tests spend most of their time waiting for windows: more lanes than cores.
lanes="${TAV_LANES:-$((cores < 2 ? 2 : cores * 2))}"
steps=()
hz=$(getconf CLK_TCK)
# Processor time of the finished processes this shell started (user + system, in clock ticks):
# the step's own processes (not the Wine servers, which run detached from them).
ticks() { awk '{ print $16 + $17 }' "/proc/$$/stat"; }
step() { # name, command...
  local name="$1" t0 c0 t1 c1
  shift
  t0=$(date +%s%N)
  c0=$(ticks)
  "$@" || { echo "test: $name failed" >&2; exit 1; }
  t1=$(date +%s%N)
  c1=$(ticks)
  steps+=("$(awk -v n="$name" -v w=$(((t1 - t0) / 1000000)) -v c=$((c1 - c0)) -v hz="$hz" \
    'BEGIN { printf "%-12s %7.1f s wall %8.1f s cpu", n, w / 1000, c / hz }')")
  echo "test: ${steps[-1]}"
}
report() {
  [ ${#steps[@]} -gt 0 ] || return 0
  echo "test: the steps on $cores cores, the Wine tests in $lanes lanes:"
  printf '  %s\n' "${steps[@]}"
}
trap report EXIT

step setup tools/setup.sh
step native tools/build.sh native
step asan tools/build.sh asan
step win64 tools/build.sh win64
step win32 tools/build.sh win32

step native-tests ctest --test-dir build/native -j "$cores" --output-on-failure
step asan-tests env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/native-asan -j "$cores" --output-on-failure
# The tests' Wine prefix, made or checked before the lanes copy it: one that cannot be made whole
# stops the run here with one line, rather than every lane with it. The lanes of this run take
# its word (TAV_RUN_ID) and check it no more.
export TAV_RUN_ID="test.sh $$ $(date +%s%N)"
step wine-prefix bash -c 'source tools/wine-env.sh && WINEPREFIX="$TAV_BASE_PREFIX" tav_prepare_prefix'
step wine-tests ctest --test-dir build/win64 -j "$lanes" --output-on-failure
