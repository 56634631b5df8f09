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
# The game and the editor run side by side in one folder: a start joins the Wine server that
# the other program's start left running, and this script ends nothing but its own program.
# Without a display, the first start makes a private one and the other program's start joins
# it; it goes when the last of them ends. A start of a program that already runs in the folder
# says so, before it builds or installs anything, and leaves it alone. Each start checks the
# folder's prefix (Wine's services, the font substitutes) and mends one that lacks them, saying
# so (tav_prepare_prefix).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
program=tavrin.exe
what="the game"
case "${1:-}" in
  "") ;;
  --editor) program=tavedit.exe what="the map editor" ;;
  *) echo "usage: tools/play.sh [--editor]" >&2; exit 2 ;;
esac
play="${TAV_PLAY_DIR:-$root/play}"
# One prefix runs one copy of each program: a second copy ends at once without a word. So a start
# of a program that runs in the folder says so before anything else, and neither builds nor
# touches the folder.
already_runs() {
  echo "play: $what already runs in $play (process $(tav_program_runs "$program" | tr '\n' ' ' | sed 's/ $//')):" \
    "its window is open; a play folder runs one copy of each program" >&2
}
if [ -d "$play" ]; then
  play="$(cd "$play" && pwd)"
  export WINEPREFIX="$play/.wine"
  source tools/wine-env.sh
  if tav_program_runs "$program" >/dev/null; then
    already_runs
    exit 1
  fi
fi
tools/setup.sh
# The build and the installation into the player's folder hold the tree's build lock
# (tools/build.sh) together, so that the folder never takes a program another start is still
# building. Nothing changed, both do nothing.
mkdir -p build
exec {lock}>build/.lock
if ! flock -n "$lock"; then
  echo "play: waiting for another build of this tree to finish (it holds $root/build/.lock)" >&2
  flock "$lock"
fi
TAV_BUILD_LOCKED="$root" tools/build.sh --programs native win64
tools/play-folder.sh build/dist "$play"
exec {lock}>&-
play="$(cd "$play" && pwd)"
export WINEPREFIX="$play/.wine"
source tools/wine-env.sh
# A player's game does not answer the test scripts' state query.
unset TAV_TEST_STATE_QUERY
export TAV_SHARED_PREFIX=1  # the other program of the folder may run in this prefix
# The folder's programs share one display: this desktop's, or a private one that the first
# start makes and that stays until the last of them ends.
tav_share_display
tav_prepare_prefix
# The server stays a few seconds after the last program ends, not the tests' half minute.
tav_share_server 5
cd "$play"
status=0
tav_wine "$program" || status=$?
# A start that raced another start of the same program lost to it.
if tav_program_runs "$program" >/dev/null; then
  already_runs
  exit 1
fi
exit "$status"
