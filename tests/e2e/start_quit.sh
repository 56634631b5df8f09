#!/usr/bin/env bash
# The game starts from the ready-to-run folder under Wine, shows its main frame with the
# Japanese main menu, sleeps while idle, ends cleanly on the quit command and writes its
# settings back; a second instance ends silently. Screenshots stay in build/e2e/start_quit.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin start_quit "$@"
e2e_program_folder program
e2e_start tavrin.exe
game=$E2E_PID
# Read while the process passes from Wine's loader to the program, the command line may be empty.
is_game() { tr '\0' ' ' <"/proc/$game/cmdline" 2>/dev/null | grep -q 'tavrin\.exe'; }
e2e_wait_until is_game 10 || fail "process $game is not the game: $(tr '\0' ' ' <"/proc/$game/cmdline" 2>&1)"
e2e_ctl wait ZrMainFrameWinClass 60 || fail "the main frame did not appear"

# ---- The opening: the maker's movie in the middle of the black screen; a click skips to the
# pictures, whose title stands in its accent colours; a key ends it within a second ----
e2e_step "the opening"
e2e_ctl wait "$E2E_OPENING" 30 || fail "no opening"
e2e_client_area "$E2E_OPENING" || fail "the opening is not on the screen"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "the opening is ${WIDTH}x$HEIGHT, not 640x480"
ox=$X
oy=$Y
# The movie runs five seconds: photographed until it shows, then clicked at once, so that the
# click falls within it.
movie_shown() {
  shot opening-movie
  movie=$(e2e_colours "$SHOT" 320x240+$((ox + 160))+$((oy + 120)))
  [ "$movie" -ge 8 ]
}
e2e_wait_until movie_shown 5 || fail "no movie in the middle of the opening ($movie colours)"
xdotool mousemove $((ox + 320)) $((oy + 240)) click 1
# The night sky, then the title's halves meet: the title's letters in the first accent colour
# (128, 208, 32), which no main frame shows.
accent() {
  convert "$SHOT" -crop 640x480+$ox+$oy +repage -fill black +opaque "rgb(128,208,32)" -fill white \
    -opaque "rgb(128,208,32)" -format "%[fx:mean*w*h]" info:
}
titled() {
  shot opening
  colours=$(e2e_colours "$SHOT" 640x480+$ox+$oy)
  awk -v n="$(accent)" -v c="$colours" 'BEGIN { exit !(n > 2000 && c >= 40) }'
}
e2e_wait_until titled 20 ||
  fail "no title on the opening's pictures ($(accent) accent pixels, $colours colours)"
# A key ends it at once. Timed on the X server's side: from the key to the moment the opening's
# window is no longer mapped, polled every few milliseconds with the X server's own tool (no Wine
# start in between), so that the time is the program's and not the poll's.
opening=$(e2e_shown "オープニング") || fail "the opening has no window on the screen"
viewable() { xwininfo -id "$opening" 2>/dev/null | grep -q 'Map State: IsViewable'; }
viewable || fail "the opening's window is not mapped"
before=$(date +%s%N)
xdotool mousemove $((ox + 320)) $((oy + 240)) key Escape
for i in $(seq 1 2000); do
  viewable || break
  sleep 0.005
done
elapsed=$((($(date +%s%N) - before) / 1000000))
viewable && fail "the opening did not end on a key ($elapsed ms)"
[ "$elapsed" -lt 1000 ] || fail "the opening took $elapsed ms to end on a key"
e2e_ctl gone "$E2E_OPENING" 10 || fail "the opening's window went from the screen but the dialog stays"
note "the opening ended $elapsed ms after the key"
frame=$(e2e_wait_shown "Orvanta" 30) || fail "the main frame is not on the screen"

# ---- A second instance quits at once without a window of its own ----
e2e_step "a second instance"
e2e_start tavrin.exe
e2e_wait_exit "$E2E_PID" 60 || fail "the second instance did not end cleanly (status $?)"
E2E_PID=$game
kill -0 "$game" 2>/dev/null || { wait "$game"; fail "the first instance ended with status $? when the second started"; }
windows=$(e2e_ctl list 2>&1) || fail "tavctl list failed (status $?): $windows"
frames=$(LC_ALL=C grep -a -c " ZrMainFrameWinClass " <<<"$windows" || true)
[ "$frames" = 1 ] || fail "expected one main frame, found $frames in: $windows"

# ---- The screen shows the frame: not blank, and the menu bar, the strip just above the client
# area, is a light bar carrying dark text (the menu's texts and states are checked inside the
# program's own module by win_tests) ----
e2e_step "the menu bar"
e2e_client_area ZrMainFrameWinClass || fail "the main frame is not on the screen"
shot start-quit
colours=$(convert "$SHOT" -format %k info:)
[ "$colours" -ge 3 ] || fail "the screenshot looks blank ($colours colours)"
bar="300x16+$((X + 2))+$((Y - 18))"
light=$(convert "$SHOT" -crop "$bar" +repage -threshold 70% -format "%[fx:mean*w*h]" info:)
dark=$(convert "$SHOT" -crop "$bar" +repage -threshold 30% -negate -format "%[fx:mean*w*h]" info:)
# 4,800 pixels: mostly the bar's light grey, some of them its text.
awk -v l="$light" -v d="$dark" 'BEGIN { exit !(l > 2400 && d > 100 && d < 2400) }' ||
  fail "no menu bar with text above the client area ($light light, $dark dark of 4800 pixels in $bar)"

# ---- Idle, the game waits for messages instead of spinning (a tenth of a core at most) ----
e2e_step "idle"
ticks_before=$(e2e_cpu_ticks "$game") || fail "no process $game"
sleep 5
ticks_after=$(e2e_cpu_ticks "$game") || fail "the game ended while idle"
ticks=$((ticks_after - ticks_before))
[ "$ticks" -le 50 ] || fail "the idle game used $ticks ticks in 5 s"

# ---- The quit command ends the program cleanly; the settings come back with the frame's place ----
e2e_step "quit"
e2e_ctl command ZrMainFrameWinClass 2008
e2e_wait_exit "$game" 60 || fail "the game did not end (status $?)"
grep -q '^MainPoint=' ovwin.ini || fail "the settings were not written back"
echo "start_quit: ok"
