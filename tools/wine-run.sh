#!/usr/bin/env bash
# Runs one Windows program under Wine, the cross build's test emulator: in a lane of its own (a
# fresh copy of the tests' Wine prefix, its own Wine server and its own Xvfb display, see
# tools/wine-env.sh), so that the Win32 tests run beside the end-to-end scripts and need no
# display from whoever starts them (`ctest --test-dir build/win64` by hand too). The lane is
# build/<Windows build>/lanes/<program>, or TAV_LANE names it. Without the state query switch,
# as a player's game runs.
#   tools/wine-run.sh <program.exe> [arguments...]
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
[ $# -ge 1 ] || { echo "usage: tools/wine-run.sh <program.exe> [arguments...]" >&2; exit 2; }
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
name="$(basename "$program" .exe)"
lane="${TAV_LANE:-$(dirname "$program")/lanes/$name}"
trap tav_lane_end EXIT
# The window driver of the build, when there is one, holds the lane's desktop (tav_start_desktop)
# and tells the drives a program of the base prefix sees (tav_prepare_prefix).
holder="$(dirname "$program")/tavctl.exe"
if [ -f "$holder" ]; then
  TAV_CTL="$holder"
  tav_lane_begin "$lane/prefix" "$holder" hold || exit 1
else
  tav_lane_begin "$lane/prefix" || exit 1
fi
unset TAV_TEST_STATE_QUERY
env LC_ALL=ja_JP.UTF-8 "$WINE" "$program" "$@"
