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

# ---- The opening: the maker's movie in the middle of the black screen; a click skips to the
# pictures, whose title stands in its accent colours; a key ends it within a second ----
opening_fail() {
  echo "start_quit: $1"
  e2e_screenshot "$build/e2e-start-quit-failure.png"
  kill $job 2>/dev/null || true
  exit 1
}
e2e_ctl wait "$E2E_OPENING" 30 || opening_fail "no opening"
e2e_client_area "$E2E_OPENING" || opening_fail "the opening is not on the screen"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || opening_fail "the opening is ${WIDTH}x$HEIGHT, not 640x480"
ox=$X
oy=$Y
# The movie runs five seconds: photograph it and click at once, so the click falls within it.
e2e_screenshot "$build/e2e-opening-movie.png"
xdotool mousemove $((ox + 320)) $((oy + 240)) click 1
movie=$(convert "$build/e2e-opening-movie.png" -crop 320x240+$((ox + 160))+$((oy + 120)) +repage -format %k info:)
[ "$movie" -ge 8 ] || opening_fail "no movie in the middle of the opening ($movie colours)"
sleep 5  # the night sky, then the title's halves meet
shot="$build/e2e-opening.png"
e2e_screenshot "$shot"
colours=$(convert "$shot" -crop 640x480+$ox+$oy +repage -format %k info:)
[ "$colours" -ge 40 ] || opening_fail "the opening's pictures look blank ($colours colours)"
# The title's letters in the first accent colour (128, 208, 32), which no main frame shows.
accent=$(convert "$shot" -crop 640x480+$ox+$oy +repage -fill black +opaque "rgb(128,208,32)" -fill white -opaque "rgb(128,208,32)" -format "%[fx:mean*w*h]" info:)
awk -v n="$accent" 'BEGIN { exit !(n > 2000) }' || opening_fail "no title on the opening ($accent accent pixels)"
e2e_ctl gone "$E2E_OPENING" 10 &
gone=$!
sleep 1.5  # the watcher is up and polling
before=$(date +%s%N)
xdotool mousemove $((ox + 320)) $((oy + 240)) key Escape
wait $gone || opening_fail "the opening did not end on a key"
elapsed=$((($(date +%s%N) - before) / 1000000))
[ "$elapsed" -lt 1000 ] || opening_fail "the opening took $elapsed ms to end on a key"
echo "start_quit: the opening ended $elapsed ms after the key"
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
