#!/usr/bin/env bash
# The game starts from the ready-to-run folder under Wine, shows its main frame with the
# Japanese main menu, sleeps while idle, ends cleanly on the quit command and writes its
# settings back; a second instance ends silently.
set -euo pipefail
dist="$1"
build="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/wine-env.sh"
source "$here/e2e_lib.inc"
source "$here/program_copy.inc"
tav_start_display
tav_prepare_prefix
work="$build/e2e-start-quit"
e2e_program_copy "$dist" "$work"
cd "$work"
tav_wine tavrin.exe &
job=$!
e2e_on_exit 'kill $(e2e_program_pid $job) 2>/dev/null'
e2e_ctl wait ZrMainFrameWinClass 60 || { echo "main frame did not appear"; kill $job; exit 1; }
sleep 2

# A second instance quits at once without a window of its own.
timeout 60 env LC_ALL=ja_JP.UTF-8 "$WINE" tavrin.exe || { echo "second instance did not end cleanly"; exit 1; }
frames=$(e2e_ctl list | grep -c " ZrMainFrameWinClass " || true)
[ "$frames" = 1 ] || { echo "expected one main frame, found $frames"; exit 1; }

# The screen shows the frame: not blank, and the menu bar carries dark text on its light bar
# (the menu's texts and states are checked inside the program's own module by win_tests).
shot="$build/e2e-start-quit.png"
e2e_screenshot "$shot"
colours=$(convert "$shot" -format %k info:)
[ "$colours" -ge 3 ] || { echo "screenshot looks blank ($colours colours)"; exit 1; }
dark=$(convert "$shot" -crop 300x20+0+24 +repage -threshold 50% -negate -format "%[fx:mean*w*h]" info:)
awk -v d="$dark" 'BEGIN { exit !(d > 100) }' || { echo "no menu text in the menu bar ($dark dark pixels)"; exit 1; }

# Idle, the game waits for messages instead of spinning (a tenth of a core at most).
pid=$(e2e_program_pid $job)
before=$(e2e_cpu_ticks "$pid")
sleep 5
after=$(e2e_cpu_ticks "$pid")
ticks=$((after - before))
[ "$ticks" -le 50 ] || { echo "idle game used $ticks ticks in 5 s"; exit 1; }

# The quit command ends the program cleanly; the settings come back with the frame's place.
e2e_ctl command ZrMainFrameWinClass 2008
e2e_wait_exit $job 60 || { echo "game did not end"; exit 1; }
grep -q '^MainPoint=' ovwin.ini || { echo "settings not written back"; exit 1; }
echo "start_quit: ok"
