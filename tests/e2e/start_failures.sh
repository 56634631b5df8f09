#!/usr/bin/env bash
# Start-up failures end the game cleanly, and a copied folder finds its data: a missing
# "THINKCMD.PRM" shows "Weapon Error" (after the main frame was made, whose settings are then left
# as they were); a folder with no base folder at all (no "CDROMDrive", no registry entry, no map
# folder of its own) says so in a box and ends the game before any window, and its settings file
# is not rewritten; a copy of the ready-to-run folder put elsewhere is its own base folder, opens
# a map only it holds, and names no base folder in its settings at exit.
set -euo pipefail
dist="$1"
build="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/wine-env.sh"
source "$here/e2e_lib.inc"
source "$here/program_copy.inc"
tav_start_display
tav_prepare_prefix
job=""
e2e_on_exit '[ -z "$job" ] || kill $(e2e_program_pid $job) 2>/dev/null'

# ---- A missing THINKCMD.PRM ----
work="$build/e2e-no-thinkcmd"
e2e_program_copy "$dist" "$work"
rm -f "$work/THINKCMD.PRM"
cp "$work/ovwin.ini" "$build/e2e-ovwin-before.ini"
cd "$work"
tav_wine tavrin.exe &
job=$!
e2e_end_opening || { echo "the opening did not end on a key"; kill $job; exit 1; }
e2e_ctl wait "#dialog:ERROR" 60 || { echo "no error box"; kill $job; exit 1; }
text=$(e2e_ctl gettext "#dialog:ERROR" 65535 | tr -d '\r')
[ "$text" = "Weapon Error" ] || { echo "error box says: $text"; kill $job; exit 1; }
e2e_ctl click "#dialog:ERROR" 1
e2e_wait_exit $job 60 || { echo "game did not end after the error"; exit 1; }
cmp -s ovwin.ini "$build/e2e-ovwin-before.ini" || { echo "settings file was rewritten"; exit 1; }

# ---- No base folder at all: a box says so, then the game ends ----
work="$build/e2e-no-base"
e2e_program_copy "$dist" "$work"
rm -rf "$work/map"
grep -v '^CDROMDrive=' "$dist/ovwin.ini" > "$work/ovwin.ini"
cp "$work/ovwin.ini" "$build/e2e-ovwin-before.ini"
cd "$work"
tav_wine tavrin.exe &
job=$!
e2e_ctl wait "#dialog:Orvanta" 60 || { echo "no box without a base folder"; kill $job; exit 1; }
text=$(e2e_text "#dialog:Orvanta" 65535)
case "$text" in
  *CDROMDrive*) ;;
  *) echo "the box says: $text"; kill $job; exit 1 ;;
esac
e2e_screenshot "$build/e2e-no-base-box.png"
e2e_ctl click "#dialog:Orvanta" 1
e2e_wait_exit $job 60 || { echo "game did not end without a base folder"; exit 1; }
cmp -s ovwin.ini "$build/e2e-ovwin-before.ini" || { echo "settings file was rewritten after a failed read"; exit 1; }
if e2e_ctl list | grep -q " ZrMainFrameWinClass "; then echo "a main frame was left"; exit 1; fi

# ---- A copy of the ready-to-run folder elsewhere: its own base folder, its own maps ----
work="$build/e2e-moved-copy"
e2e_program_copy "$dist" "$work"
! grep -q '^CDROMDrive=' "$work/ovwin.ini" || { echo "the shipped settings name a base folder"; exit 1; }
cp "$work/map/small.ozm" "$work/map/moved.ozm"  # a map only the copy has
rm -f "$work/temp.bml" "$work/temp.bms"
cd "$work"
tav_wine tavrin.exe &
job=$!
fail() { echo "start_failures: moved copy: $1"; e2e_screenshot "$build/e2e-moved-copy-failure.png"; kill $job; exit 1; }
e2e_ctl wait ZrMainFrameWinClass 60 || fail "the main frame did not appear"
e2e_end_opening || fail "the opening did not end on a key"
e2e_ctl command ZrMainFrameWinClass 2002
e2e_wait_dialog "開く" 30 || fail "no Open dialog"
# The name is looked for in the folder the dialog opened: the copy's map folder.
e2e_ctl settext "#32770" 1148 "moved.ozm"
e2e_ctl click "#32770" 1
e2e_wait_dialog "条件設定" 30 || fail "the copy's map did not open"
e2e_ctl click "#32770" 1
e2e_ctl gone "#32770" 30 || fail "the conditions dialog stayed open"
e2e_wait_file temp.bms 30 && [ -s temp.bml ] || fail "the map pictures were not made in the copy"
turn() { awk '{ for (i = 1; i < NF; i++) if ($i == "turn") { print $(i + 1); exit } }' <<<"$(e2e_ctl game | tr -d '\r')"; }
for i in $(seq 1 120); do [ "$(turn)" = 1 ] && break; sleep 0.25; done
[ "$(turn)" = 1 ] || fail "no game in play: $(e2e_ctl game | tr -d '\r')"
e2e_screenshot "$build/e2e-moved-copy.png"
e2e_ctl command ZrMainFrameWinClass 2008
e2e_wait_dialog "Orvanta" 30 || fail "no save question"
e2e_ctl click "#32770" 20004
e2e_wait_exit $job 60 || fail "the game did not end"
! grep -q '^CDROMDrive=.' ovwin.ini || fail "the settings written at exit pin the folder: $(grep -a '^CDROMDrive=' ovwin.ini)"
job=""
echo "start_failures: ok"
