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
# One start of the game up to its title, decided from what the program says of its opening
# ("state S tick T movie 0|1 ended E movieclicks N"; once it is over "ended E movieclicks N" of
# the last one). The movie is asked about until it plays; until one start has shown its picture,
# it is photographed while it plays (it reads open before and after the shot) until the picture
# shows; then it is clicked. A start after one that showed the picture clicks at once: on a loaded
# machine the pictures and their reading take seconds of the movie's five. The program then says
# what closed the movie: the click, and the pictures go on to the title (state 3, which lasts
# four seconds), photographed while the state reads 3 before and after the shot; or its own end,
# before the click was taken (the click then fell on the pictures and ended the opening). 0 when
# the click closed the movie and the title was seen; 2 when this start tells nothing (the movie
# ended by itself before its picture was seen or before the click was taken, or the title's
# state passed before its picture), the reason in `inconclusive`; a fault fails the script.
movie_shown=""  # the start whose pictures showed the movie
opening_try() {
  local a="" since state ended clicks movie shots=0 blank=0 n
  inconclusive=""
  e2e_start tavrin.exe
  game=$E2E_PID
  e2e_wait_until is_game 10 || fail "process $game is not the game: $(tr '\0' ' ' <"/proc/$game/cmdline" 2>&1)"
  # The movie has not ended while it plays or before it opens; anything but its own end, before
  # the script did anything, is a fault.
  gone() { # $1: what the movie ended before
    ended=$(e2e_field "$a" ended)
    [ "$ended" = itself ] || fail "the movie ended before $1, not by itself: ${a:-the game does not answer}"
    inconclusive="the movie ended by itself before $1 ($a)"
    [ "$shots" = 0 ] || inconclusive+="; $shots pictures while it played, the last with $movie colours in the middle"
  }
  since=$SECONDS
  while [ $((SECONDS - since)) -lt 60 ]; do
    a=$(ask opening) || a=""
    [ "$(e2e_field "$a" movie)" = 1 ] && break
    case "$(e2e_field "$a" ended)" in
      "" | no) ;;  # no opening yet, or its movie not yet open
      nomovie) fail "the opening runs without its movie: $a" ;;
      *) gone "it was seen playing"; return 2 ;;
    esac
    kill -0 "$game" 2>/dev/null || fail "the game ended before its opening"
    sleep 0.025
  done
  [ "$(e2e_field "$a" movie)" = 1 ] || fail "no movie played in the opening within a minute (${a:-no opening})"
  read -r ox oy ow oh <<<"$(ask client "$E2E_OPENING")"
  [ "${ow:-}" = 640 ] && [ "${oh:-}" = 480 ] || fail "the opening is ${ow:-?}x${oh:-?}, not 640x480"
  # The movie is on the screen, in the middle of the black: photographed until it shows, each
  # picture taken while the program says the movie plays, before and after it (the reading after
  # one picture is the one before the next). The first frames may be dark; the movie ends by
  # itself after its five seconds (or its watch's grace), which ends this loop too. Nothing else
  # comes between the question and the pictures: on a loaded machine a search of the X windows
  # takes seconds (the opening's X window is looked for after its title, before the key).
  while [ -z "$movie_shown" ]; do
    shot opening-movie
    a=$(ask opening) || a=""
    [ "$(e2e_field "$a" movie)" = 1 ] || { gone "its picture was seen"; return 2; }
    shots=$((shots + 1))
    movie=$(e2e_colours "$SHOT" 320x240+$((ox + 160))+$((oy + 120)))
    [ "$movie" -lt 8 ] || movie_shown=$try
  done
  xdotool mousemove $((ox + 320)) $((oy + 240)) click 1
  # What closed the movie, as the program says. The click reaches it through the X server and
  # Wine's input, in milliseconds on a quiet machine; half a minute is loose for a loaded one and
  # ends the wait only when the click never arrives.
  since=$SECONDS
  while :; do
    if a=$(ask opening); then
      ended=$(e2e_field "$a" ended) clicks=$(e2e_field "$a" movieclicks)
      case "$ended" in
        click)
          [ "$clicks" = 1 ] || fail "the movie was closed by a click but took $clicks: $a"
          break ;;
        no) ;;  # the click is on its way
        itself)  # the click, when it comes, falls on the pictures
          [ "$clicks" = 0 ] || fail "the movie took the click while it played but ran on to its end: $a" ;;
        *) fail "the movie was closed neither by the click nor by its own end: $a" ;;
      esac
    else
      kill -0 "$game" 2>/dev/null || fail "the game ended on the click"
      [ -n "$a" ] || fail "the opening ended on the click and the game does not say how its movie ended"
      ended=$(e2e_field "$a" ended) clicks=$(e2e_field "$a" movieclicks)
      if [ "$ended" = itself ] && [ "$clicks" = 0 ]; then
        inconclusive="the movie ended by itself before the click was taken, which then ended the opening on its pictures"
        return 2
      fi
      fail "a click during the movie ended the whole opening (the opening's last word: $a)"
    fi
    [ $((SECONDS - since)) -lt 30 ] || fail "half a minute after the click the opening reads \"$a\": the click neither closed the movie nor ended the opening"
    sleep 0.025
  done
  note "the click closed the movie after $shots pictures of it in this start (start $movie_shown showed it): $a"
  # The night sky, then the title's halves meet and stay for 80 ticks (state 3). Wine brings a
  # window's drawing to the X server a little after the program drew it: a picture taken just
  # as the state came may show the one before, so one picture without the title is taken again;
  # two are a fault.
  since=$SECONDS
  while [ $((SECONDS - since)) -lt 60 ]; do
    a=$(ask opening) || fail "the opening ended before its title, after the click that ended its movie"
    [ "$(e2e_field "$a" movie)" = 0 ] || fail "the movie plays again: $a"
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
    n=$(accent)
    awk -v n="$n" -v c="$colours" 'BEGIN { exit !(n > 2000 && c >= 40) }' && return 0
    blank=$((blank + 1))
    [ "$blank" -lt 2 ] ||
      fail "no title on two pictures of the opening in its title's state (the last: $n accent pixels, $colours colours)"
  done
  fail "the opening did not reach its title within a minute: $a"
}
e2e_step "the opening"
# Each start that tells nothing is a race a loaded machine lost (a picture taken after its
# moment), never a fault, which fails at once: five starts, so that a machine beside many other
# processes still gets one that tells.
starts=5
for try in $(seq 1 $starts); do
  cp "$lane/ovwin-shipped.ini" ovwin.ini
  result=0
  opening_try || result=$?
  [ "$result" = 0 ] && break
  [ "$try" -lt $starts ] || fail "in $starts starts none showed what a click during the movie does; the last: $inconclusive"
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
