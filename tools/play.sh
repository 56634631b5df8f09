#!/usr/bin/env bash
# Sets up the machine if needed, builds the game and its bundled data, and starts it under Wine
# (on this desktop's display, or a private Xvfb when there is none).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
tools/setup.sh
tools/build.sh native win64
source tools/wine-env.sh
tav_start_display
trap tav_stop_display EXIT
tav_prepare_prefix
cd build/dist
tav_wine tavrin.exe
"$WINESERVER" -w || true
