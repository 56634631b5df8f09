#!/usr/bin/env bash
# Start-up failures end the game cleanly with the failure status (1, never the 0 of a game that
# ran), and a copied folder finds its data: a missing "THINKCMD.PRM" shows "Weapon Error" (after
# the main frame was made, whose settings are then left as they were); a folder with no base
# folder at all (no "CDROMDrive", no registry entry, no map folder of its own) says so in a box
# while no other window of the game is on the screen, and ends the game, and its settings file is
# not rewritten; a copy of the ready-to-run folder put elsewhere is its own base folder, opens a
# map only it holds, and names no base folder in its settings at exit.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin start_failures "$@"
# Waits for the program to end after a failed start-up: with the failure status.
ends_failed() {
  local status=0
  e2e_wait_exit "$E2E_PID" 60 || status=$?
  [ "$status" != 124 ] || fail "the game did not end after $1"
  [ "$status" = 1 ] || fail "the game ended with status $status after $1, not with the failure status 1"
}

# ---- A missing THINKCMD.PRM ----
e2e_step "a missing THINKCMD.PRM"
e2e_program_folder no-thinkcmd
rm -f THINKCMD.PRM
cp ovwin.ini "$lane/ovwin-before.ini"
e2e_start tavrin.exe
e2e_end_opening || fail "the opening did not end on a key"
e2e_ctl wait "#dialog:ERROR" 60 || fail "no error box"
text=$(e2e_text "#dialog:ERROR" 65535)
[ "$text" = "Weapon Error" ] || fail "the error box says: $text"
e2e_ctl click "#dialog:ERROR" 1
ends_failed "the error"
cmp -s ovwin.ini "$lane/ovwin-before.ini" || fail "the settings file was rewritten"

# ---- No base folder at all: a box says so, then the game ends ----
e2e_step "no base folder"
e2e_program_folder no-base
rm -rf map
grep -v '^CDROMDrive=' "$dist/ovwin.ini" > ovwin.ini
cp ovwin.ini "$lane/ovwin-before.ini"
e2e_start tavrin.exe
e2e_ctl wait "#dialog:Orvanta" 60 || fail "no box without a base folder"
text=$(e2e_text "#dialog:Orvanta" 65535)
case "$text" in
  *CDROMDrive*) ;;
  *) fail "the box says: $text" ;;
esac
shot "no-base-box"
# While the box says so, it is all of the game on the screen: no main frame, no opening.
windows=$(e2e_windows) || fail "tavctl list failed: $windows"
shown=$(LC_ALL=C grep -a ' visible$' <<<"$windows" | iconv -f CP932 -t UTF-8 -c | cut -d' ' -f2- | paste -s -d '|')
[ "$shown" = '#32770 "Orvanta" visible' ] || fail "the screen shows more than the box: $shown"
e2e_ctl click "#dialog:Orvanta" 1
ends_failed "the box without a base folder"
cmp -s ovwin.ini "$lane/ovwin-before.ini" || fail "the settings file was rewritten after a failed read"

# ---- A copy of the ready-to-run folder elsewhere: its own base folder, its own maps ----
e2e_step "a moved copy"
e2e_program_folder moved-copy
! grep -q '^CDROMDrive=' ovwin.ini || fail "the shipped settings name a base folder"
cp map/small.ozm map/moved.ozm  # a map only the copy has
rm -f temp.bml temp.bms
e2e_start_game
# The name is looked for in the folder the Open dialog opened: the copy's map folder.
e2e_new_game moved.ozm
e2e_wait_file temp.bms 30 && [ -s temp.bml ] || fail "the map pictures were not made in the copy"
shot "moved-copy"
e2e_quit_without_saving
! grep -q '^CDROMDrive=.' ovwin.ini || fail "the settings written at exit pin the folder: $(grep -a '^CDROMDrive=' ovwin.ini)"
echo "start_failures: ok"
