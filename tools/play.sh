#!/usr/bin/env bash
# Sets up the machine if needed, builds the game and its bundled data, brings the player's
# program folder up to date and starts the game (with --editor, the map editor) there under Wine,
# on this desktop's display or a private Xvfb when there is none.
#   tools/play.sh [--editor]
# The player's folder is play/ in the checkout (TAV_PLAY_DIR names another); the settings, saved
# games and maps the player made there are kept from one start to the next (tools/play-folder.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
program=tavrin.exe
case "${1:-}" in
  "") ;;
  --editor) program=tavedit.exe ;;
  *) echo "usage: tools/play.sh [--editor]" >&2; exit 2 ;;
esac
play="${TAV_PLAY_DIR:-$root/play}"
tools/setup.sh
tools/build.sh native win64
tools/play-folder.sh build/dist "$play"
source tools/wine-env.sh
tav_start_display
trap tav_stop_display EXIT
tav_prepare_prefix
cd "$play"
tav_wine "$program"
"$WINESERVER" -w || true
