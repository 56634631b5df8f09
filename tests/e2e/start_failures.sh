#!/usr/bin/env bash
# Start-up failures end the game cleanly: a missing "THINKCMD.PRM" shows "Weapon Error" (after
# the main frame was made, whose settings are then left as they were); a settings file without
# a base folder ends the game before any window, and the file is not rewritten.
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

# ---- A settings file without a base folder ----
work="$build/e2e-no-base"
e2e_program_copy "$dist" "$work"
grep -v '^CDROMDrive=' "$dist/ovwin.ini" > "$work/ovwin.ini"
cp "$work/ovwin.ini" "$build/e2e-ovwin-before.ini"
cd "$work"
tav_wine tavrin.exe &
job=$!
e2e_wait_exit $job 60 || { echo "game did not end without a base folder"; exit 1; }
cmp -s ovwin.ini "$build/e2e-ovwin-before.ini" || { echo "settings file was rewritten after a failed read"; exit 1; }
if e2e_ctl list | grep -q " ZrMainFrameWinClass "; then echo "a main frame was left"; exit 1; fi
echo "start_failures: ok"
