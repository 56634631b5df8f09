#!/usr/bin/env bash
# The game starts from the ready-to-run folder under Wine, shows its main frame, and ends
# cleanly when the frame is closed; a second instance ends silently.
set -euo pipefail
dist="$1"
build="$2"
source "$(dirname "$0")/../../tools/wine-env.sh"
source "$(dirname "$0")/e2e_lib.inc"
tav_start_display
tav_prepare_prefix
cd "$dist"
tav_wine tavrin.exe &
pid=$!
e2e_ctl wait ZrMainFrameWinClass 60 || { echo "main frame did not appear"; kill $pid; exit 1; }
# A second instance quits at once without a window of its own.
timeout 60 env LC_ALL=ja_JP.UTF-8 "$WINE" tavrin.exe
e2e_ctl close ZrMainFrameWinClass
e2e_wait_exit $pid 60 || { echo "game did not end"; exit 1; }
