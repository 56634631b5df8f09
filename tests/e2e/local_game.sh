#!/usr/bin/env bash
# A whole local game through the real program, driven with keys as a person would: File → New
# (Ctrl+N), the small bundled map typed into the Open dialog, the conditions dialog confirmed
# with Enter; the person ends the first turn's phase, saves the game in the second turn through
# the Save dialog (Ctrl+Shift+S), then switches auto-play on (Ctrl+F3) so the computer plays the
# person's nation too, and the game runs to its decision or its turn limit, set to 5 in the
# conditions dialog (a turn of the two computer nations takes about a minute under Wine). The
# saved file is read back by the native loader (tavdatagen --show-game) and must stand at the
# turn the screen showed when it was saved. Screenshots are kept in the build folder (e2e-local-game-*.png).
set -euo pipefail
dist="$1"
build="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/wine-env.sh"
source "$here/e2e_lib.inc"
source "$here/program_copy.inc"
tav_start_display
tav_prepare_prefix
work="$build/e2e-local-game"
e2e_program_copy "$dist" "$work"
cd "$work"
rm -f save/*.ozg "$build"/e2e-local-game-*.png
began=$SECONDS
tav_wine tavrin.exe &
job=$!
fail() {
  echo "local_game: $1"
  e2e_screenshot "$build/e2e-local-game-failure.png"
  kill $job 2>/dev/null || true
  exit 1
}
note() { echo "local_game: $1 ($((SECONDS - began)) s)"; }
shot() { e2e_screenshot "$build/e2e-local-game-$1.png"; }
text() { e2e_text "$@"; }
shown() { e2e_shown "$@"; }
wait_shown() { e2e_wait_shown "$@"; }
keys() { e2e_keys "$@"; }
# Types text $2 into the file-name box of the file dialog $1 (Alt+N moves there).
type_file_name() {
  keys "$1" alt+n
  sleep 0.3
  xdotool type --delay 40 "$2"
  sleep 0.5
}
# The native loader's report on a saved game.
native_datagen() { e2e_native_datagen "$dist" "$build"; }

# ---- Watching the game: the market notice opens each of the person's turns from the second
# on, so counting it gives the turn on the screen. Auto-play confirms its own dialogs; only the
# person's own decisions are answered here: the surrender question with Enter, the results with Esc.
notices=0
notice_up=0
asked_id=""
asked_since=0
open_id=""
open_since=0
watch() {
  local w name asked="" title="" other=""
  if shown "相　場" >/dev/null; then
    if [ "$notice_up" = 0 ]; then
      notices=$((notices + 1))
      [ $((notices % 5)) = 1 ] && shot "turn-$((notices + 1))"
    fi
    notice_up=1
  else
    notice_up=0
  fi
  for w in $(xdotool search --onlyvisible --name "." 2>/dev/null); do
    [ "$w" = "$frame" ] && continue
    name=$(xdotool getwindowname "$w" 2>/dev/null || true)
    case "$name" in
      "降　伏　宣　言" | "戦果報告") asked="$w"; title="$name" ;;
      ツール | HQマップ | "Default IME") ;;
      *) [ -n "$other" ] || other="$w" ;;
    esac
  done
  # Any other window open for a minute is worth a picture (a hang ends in the time-out below).
  if [ "$other" != "$open_id" ]; then
    open_id="$other"
    open_since=$SECONDS
  elif [ -n "$other" ] && [ $((SECONDS - open_since)) -ge 60 ]; then
    note "\"$(xdotool getwindowname "$other" 2>/dev/null || true)\" has been open for a minute"
    shot "waiting-dialog"
    open_since=$((SECONDS + 600))
  fi
  if [ -z "$asked" ] || [ "$asked" != "$asked_id" ]; then
    asked_id="$asked"
    asked_since=$SECONDS
    return 0
  fi
  [ $((SECONDS - asked_since)) -ge 3 ] || return 0
  local key=Return
  [ "$title" = "戦果報告" ] && { shot "results"; key=Escape; }  # the results wait for their key
  note "answering \"$title\" with $key"
  keys "$asked" "$key"
  asked_since=$SECONDS
}
# Runs watch for $1 seconds.
watch_for() {
  local until=$((SECONDS + $1))
  while [ $SECONDS -lt $until ]; do
    watch
    sleep 0.5
  done
}

# ---- The program starts ----
e2e_ctl wait ZrMainFrameWinClass 60 || fail "main frame did not appear"
e2e_end_opening || fail "the opening did not end on a key"
frame=$(wait_shown "Orvanta" 30) || fail "main frame not on the screen"
sleep 2
shot "start"

# ---- Ctrl+N: the Open dialog; the small map's file name typed ----
keys "$frame" ctrl+n
open=$(wait_shown "開く" 30) || fail "Ctrl+N opened no Open dialog"
sleep 2
type_file_name "$open" "small.ozm"
[ "$(text '#32770' 1148)" = "small.ozm" ] || fail "the file name box holds \"$(text '#32770' 1148)\""
shot "open"
keys "$open" Return

# ---- The conditions dialog shows the small map; Enter starts the battle ----
conditions=$(wait_shown "条件設定" 30) || fail "no conditions dialog"
sleep 1
[ "$(text '#32770' 3001)" = "小島の決戦" ] || fail "the conditions show the map \"$(text '#32770' 3001)\""
[ "$(text '#32770' 3010)" = "20" ] || fail "the turn limit is \"$(text '#32770' 3010)\", not 20"
[ "$(text '#32770' 3012)" = "人間" ] || fail "BLUE is not a person: $(text '#32770' 3012)"
limit=5
e2e_ctl settext "#32770" 3010 "$limit"
shot "conditions"
keys "$conditions" Return
wait_shown "ツール" 60 >/dev/null || fail "no tool panel: the game did not start"
sleep 2
shot "turn-1"
note "the game started"

# ---- Turn 1: the person has no units yet and ends the production phase (Ctrl+E); the other
# nation plays, then the person's second turn opens with the market notice ----
keys "$frame" ctrl+e
for i in $(seq 1 120); do
  shown "ツール" >/dev/null || break
  sleep 0.5
done
shown "ツール" >/dev/null && fail "Ctrl+E did not end the person's phase"
until [ "$notices" -ge 1 ]; do
  [ $((SECONDS - began)) -lt 300 ] || fail "the person's second turn did not come"
  kill -0 $job 2>/dev/null || fail "the program ended during the other nation's turn"
  watch
  sleep 0.5
done
note "turn 2 began"
# The person's turn waits in its production phase: the panel is back and no dialog is open.
quiet=0
for i in $(seq 1 240); do
  watch
  if shown "ツール" >/dev/null && [ -z "$open_id" ] && [ -z "$asked_id" ]; then quiet=$((quiet + 1)); else quiet=0; fi
  [ "$quiet" -ge 6 ] && break
  sleep 0.5
done
[ "$quiet" -ge 6 ] || fail "the person's second turn did not wait for the person"
screen_turn=$((notices + 1))

# ---- Ctrl+Shift+S: the Save dialog; the name typed, Enter; ".ozg" goes into the save folder ----
keys "$frame" ctrl+shift+s
save=$(wait_shown "名前を付けて保存" 30) || fail "Ctrl+Shift+S opened no Save dialog"
sleep 1
type_file_name "$save" "midway"
[ "$(text '#32770' 1148)" = "midway" ] || fail "the file name box holds \"$(text '#32770' 1148)\""
shot "save"
keys "$save" Return
for i in $(seq 1 40); do
  [ "$(stat -c %s save/midway.ozg 2>/dev/null || echo 0)" = 64778 ] && break
  sleep 0.5
done
[ "$(stat -c %s save/midway.ozg 2>/dev/null || echo 0)" = 64778 ] || fail "save/midway.ozg was not written"
file_turn=$(od -A n -t u1 -j 561 -N 1 save/midway.ozg | tr -d ' ')
sleep 1
# The panel with the turn number in front (without a window manager the frame may cover it).
panel=$(shown "ツール") && xdotool windowraise "$panel" 2>/dev/null || true
sleep 0.5
shot "saved"
tool=$(native_datagen) || fail "no native tavdatagen beside $build for the program folder $dist"
position=$(ASAN_OPTIONS=detect_leaks=0 "$tool" --show-game save/midway.ozg) || fail "the native loader refused the saved game"
note "saved at turn $screen_turn on the screen; the file says turn $file_turn; loaded natively: $position"
read -r _ loaded_turn _ loaded_nation _ loaded_phase _ loaded_limit _ <<<"$position"
[ "$loaded_turn" = "$screen_turn" ] && [ "$file_turn" = "$screen_turn" ] ||
  fail "the saved game stands at turn $loaded_turn (header $file_turn), the screen showed turn $screen_turn"
[ "$loaded_nation" = 1 ] && [ "$loaded_phase" = 5 ] && [ "$loaded_limit" = "$limit" ] ||
  fail "the saved game is not at the person's production phase of a $limit-turn game: $position"

# ---- Ctrl+F3: auto-play; Ctrl+E ends the phase and the computer plays both nations ----
e2e_start_auto_play "$frame" || fail "Ctrl+E did not end the person's phase after auto-play was switched on"
note "auto-play on"

# ---- The game runs to its end: the game closes its windows (the tool panel goes) ----
ended=0
while [ $((SECONDS - began)) -lt 780 ]; do
  watch_for 5
  kill -0 $job 2>/dev/null || fail "the program ended during the game (turn $((notices + 1)))"
  if e2e_ctl wait ZrToolWinClass 1; then
    shot "playing"  # the last one shows the game just before its end
  else
    ended=1
    break
  fi
done
[ "$ended" = 1 ] || fail "the game did not end in time (turn $((notices + 1)) on the screen)"
last_turn=$((notices + 1))
[ "$last_turn" -gt "$screen_turn" ] || fail "the game ended at turn $last_turn, not after its save at turn $screen_turn"
[ "$last_turn" -le "$limit" ] || fail "the game went on past its turn limit: turn $last_turn"
sleep 2
shot "end"
if [ "$last_turn" = "$limit" ]; then how="at its turn limit"; else how="decided"; fi
note "the game ended $how at turn $last_turn"
e2e_ctl wait ZrMainFrameWinClass 1 || fail "the main frame went with the game"

# ---- Quit (Ctrl+F12): no game is open, so nothing asks ----
keys "$frame" ctrl+F12
e2e_wait_exit $job 60 || fail "the program did not end"
echo "local_game: ok (saved at turn $screen_turn, ended $how at turn $last_turn, $((SECONDS - began)) s)"
