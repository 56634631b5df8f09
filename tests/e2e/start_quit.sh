#!/usr/bin/env bash
# The game starts from the ready-to-run folder under Wine, shows its main frame with the
# Japanese main menu, sleeps while idle, ends cleanly on the quit command and writes its
# settings back; a second instance ends silently. Screenshots stay in build/e2e/start_quit.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin start_quit "$@"
e2e_program_folder program
cp ovwin.ini "$lane/ovwin-shipped.ini"
# The opening's state is asked through one window driver (tavctl serve): a question costs
# milliseconds, where a Wine start of the driver costs a second or more on a loaded machine.
e2e_serve_start O "$WINEPREFIX" "$lane/tavctl-opening.log"
ask() { e2e_serve_ask O "$@" 2>/dev/null; }
# Milliseconds of the wall clock, without a process.
now_ms() { local t=${EPOCHREALTIME//[!0-9]/}; echo $((t / 1000)); }
# The logo movie's length, from its AVI header (microseconds a frame times frames).
avi="$dist/oz2open/bwlogo.avi"
[ "$(head -c 28 "$avi" | tail -c 4)" = avih ] || fail "$avi has no AVI main header where one stands"
read -r frame_us frames <<<"$(od -A n -t u4 -w20 -j 32 -N 20 "$avi" | awk '{ print $1, $5 }')"
movie_ms=$((frame_us * frames / 1000))
[ "$movie_ms" -ge 2000 ] || fail "the logo movie runs $movie_ms ms, too short to click in"
# The title's letters stand in the first accent colour (128, 208, 32), which no main frame shows.
accent() {
  convert "$SHOT" -crop 640x480+$ox+$oy +repage -fill black +opaque "rgb(128,208,32)" -fill white \
    -opaque "rgb(128,208,32)" -format "%[fx:mean*w*h]" info:
}
# Read while the process passes from Wine's loader to the program, the command line may be empty.
is_game() { tr '\0' ' ' <"/proc/$game/cmdline" 2>/dev/null | grep -q 'tavrin\.exe'; }

# ---- The opening: the maker's movie in the middle of the black screen; a click during it ends
# the movie and the pictures begin, whose title stands in its accent colours; a key ends it at
# once ----
# One start of the game up to its title. The movie is asked about until it plays, photographed
# until it shows and clicked at once; what the click did is read from the program: the movie
# closed, the opening still there, sooner than the movie could have ended by itself (its length
# after the last question that did not find it playing, less a second: the player ends it a
# little early), and the pictures reach the title (state 3, which lasts four seconds),
# photographed while the opening says it shows it. 0 when all of that was seen; 2 when this machine was too slow to show it (no picture
# of the movie in the first half of its length, the click taken when the movie could have ended
# by itself, the title's state passed before its picture), the reason in `inconclusive`; a fault
# fails the script.
opening_try() {
  local a="" t since opened seen bound state window
  inconclusive=""
  e2e_start tavrin.exe
  game=$E2E_PID
  e2e_wait_until is_game 10 || fail "process $game is not the game: $(tr '\0' ' ' <"/proc/$game/cmdline" 2>&1)"
  opened=$(now_ms)
  since=$SECONDS
  while [ $((SECONDS - since)) -lt 60 ]; do
    t=$(now_ms)
    a=$(ask opening) || a=""
    [[ $a == *" movie 1" ]] && break
    # Before the movie opens the opening stands at its start; pictures that run mean it had none.
    [ -z "$a" ] || [[ $a == "state 0 tick 0 movie 0" ]] || fail "the opening runs without its movie: $a"
    opened=$t
    kill -0 "$game" 2>/dev/null || fail "the game ended before its opening"
    sleep 0.025
  done
  [[ $a == *" movie 1" ]] || fail "no movie played in the opening within a minute ($(ask opening || echo "no opening"))"
  read -r ox oy ow oh <<<"$(ask client "$E2E_OPENING")"
  [ "${ow:-}" = 640 ] && [ "${oh:-}" = 480 ] || fail "the opening is ${ow:-?}x${oh:-?}, not 640x480"
  window=$(e2e_wait_shown "オープニング" 10) || fail "the opening has no window on the screen"
  e2e_wait_until 'xwininfo -id "$window" 2>/dev/null | grep -q "Map State: IsViewable"' 10 ||
    fail "the opening's window is not mapped"
  # The movie is on the screen, in the middle of the black: photographed until it shows, for at
  # most the first half of its length, so that the click still falls well within it.
  while :; do
    shot opening-movie
    movie=$(e2e_colours "$SHOT" 320x240+$((ox + 160))+$((oy + 120)))
    [ "$movie" -lt 8 ] || break
    if [ $(($(now_ms) - opened)) -ge $((movie_ms / 2)) ]; then
      inconclusive="no movie on the screen in the first half of its length ($movie colours in the middle)"
      return 2
    fi
  done
  xdotool mousemove $((ox + 320)) $((oy + 240)) click 1
  since=$SECONDS
  while [ $((SECONDS - since)) -lt 30 ]; do
    a=$(ask opening) || a=""
    seen=$(now_ms)
    [[ $a == *" movie 1" ]] || break
    sleep 0.025
  done
  [ -n "$a" ] || ! ask shown "$E2E_OPENING" || fail "the opening stands but does not answer"
  [[ $a != *" movie 1" ]] || fail "the movie still plays half a minute after the click: $a"
  bound=$((opened + movie_ms - 1000))
  if [ -z "$a" ]; then
    kill -0 "$game" 2>/dev/null || fail "the game ended on the click"
    [ "$seen" -ge "$bound" ] ||
      fail "a click during the movie ended the opening ($((seen - opened)) ms after the movie opened; it runs $movie_ms ms)"
    inconclusive="the opening ended on the click, seen $((seen - opened)) ms after the movie opened: the movie may have ended first"
    return 2
  fi
  if [ "$seen" -ge "$bound" ]; then
    inconclusive="the movie was seen closed $((seen - opened)) ms after it opened, when it may have ended by itself"
    return 2
  fi
  note "the click closed the movie within $((seen - opened)) ms of its opening (it runs $movie_ms ms): $a"
  # The night sky, then the title's halves meet and stay for 80 ticks (state 3).
  since=$SECONDS
  while [ $((SECONDS - since)) -lt 60 ]; do
    a=$(ask opening) || fail "the opening ended before its title, after the click that ended its movie"
    [[ $a == *" movie 0" ]] || fail "the movie plays again: $a"
    state=$(e2e_field "$a" state)
    [[ $state =~ ^[0-9]+$ ]] || fail "the opening's state reads \"$a\""
    if [ "$state" -lt 3 ]; then
      sleep 0.1
      continue
    fi
    [ "$state" = 3 ] || { inconclusive="the opening passed its title ($a) before it was photographed"; return 2; }
    shot opening
    a=$(ask opening) || fail "the opening ended while it showed its title"
    [ "$(e2e_field "$a" state)" = 3 ] || { inconclusive="the opening passed its title ($a) while it was photographed"; return 2; }
    colours=$(e2e_colours "$SHOT" 640x480+$ox+$oy)
    awk -v n="$(accent)" -v c="$colours" 'BEGIN { exit !(n > 2000 && c >= 40) }' ||
      fail "no title on the opening's picture in its title's state ($(accent) accent pixels, $colours colours)"
    return 0
  done
  fail "the opening did not reach its title within a minute: $a"
}
e2e_step "the opening"
for try in 1 2 3; do
  cp "$lane/ovwin-shipped.ini" ovwin.ini
  result=0
  opening_try || result=$?
  [ "$result" = 0 ] && break
  [ "$try" -lt 3 ] || fail "in three starts this machine never showed what a click during the movie does: $inconclusive"
  note "start $try tells nothing, the game starts again: $inconclusive"
  if ask shown "$E2E_OPENING"; then e2e_end_opening || fail "the opening did not end on a key"; fi
  e2e_wait_shown "Orvanta" 30 >/dev/null || fail "the main frame is not on the screen"
  e2e_ctl command ZrMainFrameWinClass 2008
  e2e_wait_exit "$game" 60 || fail "the game did not end on the quit command (status $?)"
done
# A key ends it at once (the opening never ends by itself on its last picture). Timed on the X
# server's side: from the key to the moment the opening's window is no longer mapped, polled
# every few milliseconds with the X server's own tool (no Wine start in between), so that the
# time is the program's and not the poll's. A quiet machine takes some 40 ms; the bound is loose,
# ten seconds, for a loaded one (2 s measured beside sixteen lanes and eight busy processes),
# so that it tells an end on the key from none.
opening=$(e2e_shown "オープニング") || fail "the opening has no window on the screen"
viewable() { xwininfo -id "$opening" 2>/dev/null | grep -q 'Map State: IsViewable'; }
viewable || fail "the opening's window is not mapped"
before=$(now_ms)
xdotool mousemove $((ox + 320)) $((oy + 240)) key Escape
while viewable && [ $(($(now_ms) - before)) -lt 10000 ]; do sleep 0.005; done
elapsed=$(($(now_ms) - before))
viewable && fail "the opening did not end within $elapsed ms of a key"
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
read -r fx fy _ _ <<<"$(e2e_ctl rect ZrMainFrameWinClass | tr -d '\r')"
[ -n "${fy:-}" ] || fail "the main frame has no place on the screen"
e2e_ctl command ZrMainFrameWinClass 2008
e2e_wait_exit "$game" 60 || fail "the game did not end (status $?)"
# The shipped settings name no place of the frame: the one written is the frame's.
written=$(grep -a '^MainPoint=' ovwin.ini | tr -d '\r' || true)
[ "$written" = "MainPoint=$fx,$fy,1" ] || fail "the settings were not written back with the frame at $fx,$fy: \"$written\""
echo "start_quit: ok"
