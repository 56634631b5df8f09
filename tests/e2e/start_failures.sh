#!/usr/bin/env bash
# Start-up failures end the game cleanly: a missing "THINKCMD.PRM" shows "Weapon Error" (after
# the main frame was made, whose settings are then left as they were); a settings file without
# a base folder ends the game before any window, and the file is not rewritten.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin start_failures "$@"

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
e2e_wait_exit "$E2E_PID" 60 || fail "the game did not end after the error (status $?)"
cmp -s ovwin.ini "$lane/ovwin-before.ini" || fail "the settings file was rewritten"

# ---- A settings file without a base folder ----
e2e_step "no base folder"
e2e_program_folder no-base
grep -v '^CDROMDrive=' "$dist/ovwin.ini" > ovwin.ini
cp ovwin.ini "$lane/ovwin-before.ini"
e2e_start tavrin.exe
e2e_wait_exit "$E2E_PID" 60 || fail "the game did not end without a base folder (status $?)"
cmp -s ovwin.ini "$lane/ovwin-before.ini" || fail "the settings file was rewritten after a failed read"
windows=$(e2e_windows) || fail "tavctl list failed: $windows"
LC_ALL=C grep -a -q " ZrMainFrameWinClass " <<<"$windows" && fail "a main frame was left"
echo "start_failures: ok"
