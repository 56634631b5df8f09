#!/usr/bin/env bash
# Sets up the machine if needed, builds all three builds and runs every test:
# native tests plain and under ASan/UBSan, then the Windows tests and end-to-end checks under
# Wine on a private Xvfb display. The 32-bit build is compiled and linked only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
tools/setup.sh
tools/build.sh native asan win64 win32

ctest --test-dir build/native --output-on-failure
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/native-asan --output-on-failure

source tools/wine-env.sh
TAV_XVFB=1 tav_start_display
trap tav_stop_display EXIT
tav_prepare_prefix
ctest --test-dir build/win64 --output-on-failure
