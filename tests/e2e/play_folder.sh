#!/usr/bin/env bash
# The player's folder of the play command under Wine, installed and run twice as two plays would:
# the folder is installed from the ready-to-run folder (tools/play-folder.sh), the game runs, the
# person drags the main frame to another place and turns the unit labels off (F5) and quits; the
# folder is installed again, over an older program file, and the game runs again. The second
# installation renews the program file and keeps the settings the game wrote, a saved game and a
# map of the player's, and leaves a program that has the older file open its own copy; at the second run the opening, left alone, runs past its first logo in its
# own time, and the frame opens where the person left it, with the labels still off.
# Screenshots stay in build/e2e/play_folder.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin play_folder "$@"
work="$lane/play"
install() { "$here/../../tools/play-folder.sh" "$dist" "$work" || fail "the installation failed"; }
rect() { e2e_ctl rect ZrMainFrameWinClass | tr -d '\r'; }
# The value of key $1 in the player's settings file.
setting() { grep -a "^$1=" "$work/ovwin.ini" | tr -d '\r' | cut -d= -f2-; }
# The opening left alone, as a person watches it: its movie ends by itself (the program says no
# click or key closed it) and its first logo gives way to the title in its accent colours,
# without a key or a click; then a key ends it. The waits read the opening's state through one
# window driver (tavctl serve, milliseconds a question). Their limit, two minutes for what takes
# some nine seconds on a quiet machine (a five-second movie, then about four seconds to the
# title), is loose because a loaded machine runs the opening's timers late: it only ends a wait
# for an opening that stands still. The title is photographed while the state reads 3 (its four
# seconds) before and after the shot; one picture may come before Wine brought the drawing to
# the screen, two without the title are a fault. When the state has passed 3 before a picture
# showed it (a loaded machine), the title is not checked here; start_quit checks it.
opening_runs_alone() {
  local since at="" state n blank=0 titled=0
  e2e_ctl wait "$E2E_OPENING" 30 || fail "no opening"
  e2e_serve_start A "$WINEPREFIX" "$lane/tavctl-opening.log"
  read -r X Y _ _ <<<"$(e2e_serve_ask A client "$E2E_OPENING" 2>/dev/null)"
  [ -n "${Y:-}" ] || fail "the opening is not on the screen"
  since=$SECONDS
  while :; do
    at=$(e2e_serve_ask A opening 2>/dev/null) || fail "left alone, the opening ended (${at:-the game does not answer})"
    state=$(e2e_field "$at" state)
    [[ $state =~ ^[0-9]+$ ]] || fail "the opening's state reads \"$at\""
    if [ "$(e2e_field "$at" movie)" = 1 ] || [ "$state" -lt 3 ]; then
      [ $((SECONDS - since)) -lt 120 ] || fail "left alone, the opening stood at \"$at\" for two minutes"
      sleep 0.1
      continue
    fi
    [ "$(e2e_field "$at" ended)" = itself ] && [ "$(e2e_field "$at" movieclicks)" = 0 ] ||
      fail "left alone, the opening's movie did not end by itself: $at"
    [ "$state" = 3 ] || break
    shot opening
    at=$(e2e_serve_ask A opening 2>/dev/null) || fail "left alone, the opening ended at its title (${at:-the game does not answer})"
    [ "$(e2e_field "$at" state)" = 3 ] || continue
    n=$(convert "$SHOT" -crop 640x480+$X+$Y +repage -fill black +opaque "rgb(128,208,32)" -fill white \
      -opaque "rgb(128,208,32)" -format "%[fx:mean*w*h]" info:)
    if awk -v n="$n" 'BEGIN { exit !(n > 2000) }'; then
      titled=1
      break
    fi
    blank=$((blank + 1))
    [ "$blank" -lt 2 ] || fail "the screen shows no title in the title's state, twice (the last at \"$at\", $n accent pixels)"
  done
  if [ "$titled" = 1 ]; then
    echo "play_folder: left alone, the opening reached its title in $((SECONDS - since)) s ($at)"
  else
    echo "play_folder: left alone, the opening passed its title before a picture showed it ($at): not checked here"
  fi
  e2e_end_opening || fail "the opening did not end on a key"
}
start() {
  cd "$work"
  e2e_start tavrin.exe
  e2e_ctl wait ZrMainFrameWinClass 60 || fail "run $1: the main frame did not appear"
  if [ "$1" = 2 ]; then
    opening_runs_alone
  else
    e2e_end_opening || fail "run $1: the opening did not end on a key"
  fi
  frame=$(e2e_wait_shown "Orvanta" 30) || fail "run $1: the main frame is not on the screen"
}
quit() {
  e2e_keys "$frame" ctrl+F12
  e2e_wait_exit "$E2E_PID" 60 || fail "run $1: the game did not end (status $?)"
}

# ---- First play: a fresh folder; the settings name no base folder, so it is its own ----
install
[ -z "$(setting CDROMDrive)" ] || fail "the settings name $(setting CDROMDrive) as the base folder"
cmp -s "$dist/tavrin.exe" "$work/tavrin.exe" && cmp -s "$dist/map/small.ozm" "$work/map/small.ozm" ||
  fail "the program was not installed"
[ -d "$work/save" ] || fail "no save folder"
start 1
read -r x0 y0 w0 h0 <<<"$(rect)"
# The person drags the frame by its caption (the top edge of the window plus the frame border).
# Without a window manager nothing moves a framed window by its caption: the driver moves it.
caption_y=$((y0 + 12))
xdotool mousemove $((x0 + 300)) $caption_y mousedown 1
for i in 1 2 3 4 5; do
  xdotool mousemove $((x0 + 300 + i * 24)) $((caption_y + i * 16))
  sleep 0.1
done
xdotool mouseup 1
moved() { read -r x1 y1 w1 h1 <<<"$(rect)"; [ "$x1,$y1" != "$x0,$y0" ]; }
if ! e2e_wait_until moved 10 && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  e2e_ctl move ZrMainFrameWinClass $((x0 + 120)) $((y0 + 80))
  e2e_wait_until moved 10
fi
[ "$x1" != "$x0" ] || [ "$y1" != "$y0" ] || fail "the drag did not move the frame from $x0,$y0"
e2e_keys "$frame" F5  # the unit labels off
shot moved
quit 1
[ "$(setting MainPoint)" = "$x1,$y1,1" ] || fail "the moved frame was not saved: MainPoint=$(setting MainPoint)"
[ "$(setting PartySw)" = 0 ] || fail "the labels switch was not saved: PartySw=$(setting PartySw)"

# ---- Between the plays: a saved game and a map of the player's; an older program file ----
cp "$work/ovwin.ini" "$lane/settings.ini"
printf 'the player'"'"'s game' >"$work/save/mine.ozg"
cp "$work/map/duel.ozm" "$work/map/mine.ozm"
printf 'an older build' >"$work/product.zrp"
old=$(sha1sum "$work/product.zrp" | cut -d' ' -f1)
sed -i "s|^[0-9a-f]* product.zrp\$|$old product.zrp|" "$work/.installed"
# The player's Wine prefix lives in the folder (tools/play.sh): never installed over, never listed.
mkdir -p "$work/.wine/drive_c"
printf 'the prefix' >"$work/.wine/drive_c/file"

# ---- Second play ----
# The older program file open, as a running program of the folder holds its files: the
# installation must leave it what it opened, not rewrite it underneath.
exec {older}<"$work/product.zrp"
install
[ "$(cat <&"$older")" = "an older build" ] ||
  fail "the installation rewrote product.zrp in place, under a program that has it open"
exec {older}<&-
cmp -s "$work/ovwin.ini" "$lane/settings.ini" ||
  fail "the installation changed the settings the game wrote"
[ "$(cat "$work/save/mine.ozg")" = "the player's game" ] || fail "the saved game was changed"
cmp -s "$work/map/mine.ozm" "$dist/map/duel.ozm" || fail "the player's map was changed"
cmp -s "$work/product.zrp" "$dist/product.zrp" || fail "the older program file was not brought up to date"
[ "$(cat "$work/.wine/drive_c/file")" = "the prefix" ] && ! grep -q '\.wine' "$work/.installed" ||
  fail "the installation took the player's Wine prefix for a file of the program"
start 2
read -r x2 y2 w2 h2 <<<"$(rect)"
[ "$x2 $y2 $w2 $h2" = "$x1 $y1 $w1 $h1" ] ||
  fail "the frame opened at $x2,$y2 ${w2}x$h2, not where it was left ($x1,$y1 ${w1}x$h1)"
shot second
quit 2
[ "$(setting PartySw)" = 0 ] || fail "the labels switch did not stay off"
[ "$(setting MainPoint)" = "$x1,$y1,1" ] || fail "the frame's place did not stay: MainPoint=$(setting MainPoint)"
echo "play_folder: ok (the frame moved from $x0,$y0 to $x1,$y1 and stayed there)"
