#!/usr/bin/env bash
# Sets up the machine if needed, builds the game and its bundled data (the programs only, no
# tests), brings the player's program folder up to date and starts the game (with --editor, the
# map editor) there under Wine, on this desktop's display or a private Xvfb when there is none.
#   tools/play.sh [--editor]
# The player's folder is play/ in the checkout (TAV_PLAY_DIR names another); the settings, saved
# games and maps the player made there are kept from one start to the next (tools/play-folder.sh).
# Each player's folder has a Wine prefix of its own (.wine inside it), which no test uses: the
# tests can neither end nor drive the player's game, and two folders run two games at once (one
# prefix runs one copy of the game), as two players on one machine need:
#   TAV_PLAY_DIR=play2 tools/play.sh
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
tools/build.sh --programs native win64
tools/play-folder.sh build/dist "$play"
play="$(cd "$play" && pwd)"
export WINEPREFIX="$play/.wine"
source tools/wine-env.sh
# A player's game does not answer the test scripts' state query.
unset TAV_TEST_STATE_QUERY
tav_start_display
trap tav_stop_display EXIT
tav_prepare_prefix
# The server stays a few seconds after the last program ends, not the tests' half minute.
tav_start_server 5
cd "$play"
tav_wine "$program"
"$WINESERVER" -w || true
