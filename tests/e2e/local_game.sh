#!/usr/bin/env bash
# A whole local game through the real program, driven with keys as a person would: File → New
# (Ctrl+N), the small bundled map typed into the Open dialog, the conditions dialog confirmed
# with Enter; the person ends the first turn's phase, saves the game in the second turn through
# the Save dialog (Ctrl+Shift+S), then switches auto-play on (Ctrl+F3) so the computer plays the
# person's nation too, and the game runs to its decision or its turn limit, set to 5 in the
# conditions dialog (a turn of the two computer nations takes about half a minute under Wine).
# Battles are shown without their animation (the environment settings allow it): the game is
# played for its end. The saved file is read back by the native loader (tavdatagen --show-game)
# and must stand at the turn the game stood at when it was saved. Screenshots stay in
# build/e2e/local_game.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin local_game "$@"
e2e_program_folder program
sed -i 's/^RealFightSw=1/RealFightSw=0/; s/^OthercountriesRealFightSw=1/OthercountriesRealFightSw=0/' ovwin.ini
grep -q '^RealFightSw=0' ovwin.ini && grep -q '^OthercountriesRealFightSw=0' ovwin.ini ||
  fail "the battle animations could not be switched off in ovwin.ini"
text() { e2e_text "$@"; }
keys() { e2e_keys "$@"; }
turn() { e2e_field "$(e2e_game)" turn; }
# Every fifth turn is photographed while the game runs.
pictured=0
picture_turns() {
  local t
  t=$(turn) || return 0
  if [ -n "$t" ] && [ "$t" -ge $((pictured + 5)) ]; then
    shot "turn-$t"
    pictured=$t
  fi
}

e2e_start_game
shot start

# ---- Ctrl+N: the Open dialog; the small map's file name typed ----
e2e_step "a new game by keys"
keys "$frame" ctrl+n
open=$(e2e_wait_shown "開く" 30) || fail "Ctrl+N opened no Open dialog"
e2e_wait_dialog "開く" 10 || fail "the Open dialog is not the dialog on top"
e2e_type_file_name "$open" "small.ozm"
shot open
keys "$open" Return

# ---- The conditions dialog shows the small map; Enter starts the battle ----
conditions=$(e2e_wait_shown "条件設定" 30) || fail "no conditions dialog"
e2e_wait_dialog "条件設定" 10 || fail "the conditions dialog is not the dialog on top"
[ "$(text '#32770' 3001)" = "小島の決戦" ] || fail "the conditions show the map \"$(text '#32770' 3001)\""
[ "$(text '#32770' 3010)" = "20" ] || fail "the turn limit is \"$(text '#32770' 3010)\", not 20"
[ "$(text '#32770' 3012)" = "人間" ] || fail "BLUE is not a person: $(text '#32770' 3012)"
limit=5
e2e_ctl settext "#dialog:条件設定" 3010 "$limit"
shot conditions
keys "$conditions" Return
e2e_wait_shown "ツール" 60 >/dev/null || fail "no tool panel: the game did not start"
e2e_wait_until 'e2e_at_phase 1 5' 30 || fail "the game did not begin in BLUE's production phase: $(e2e_game)"
[ "$(e2e_field "$(e2e_game)" limit)" = "$limit" ] || fail "the game's turn limit is not $limit: $(e2e_game)"
shot turn-1
note "the game started"

# ---- Turn 1: the person has no units yet and ends the production phase (Ctrl+E); the other
# nation plays, then the person's second turn opens with the market notice ----
e2e_step "turn 1 ended by Ctrl+E"
e2e_notices_before
keys "$frame" ctrl+e
e2e_wait_until '! e2e_ctl shown ZrToolWinClass 2>/dev/null' 60 || fail "Ctrl+E did not end the person's phase"
# Enter answers the notice while it is up.
e2e_market_notice 300 'notice=$(e2e_shown "相　場") && keys "$notice" Return'
[ "$(turn)" = 2 ] || fail "the market notice opened turn $(turn), not 2"
# The person's turn waits in its production phase: the panel is back and no dialog is open.
e2e_wait_until 'e2e_at_phase 1 5 && e2e_ctl shown ZrToolWinClass 2>/dev/null' 120 ||
  fail "the person's second turn did not wait for the person: $(e2e_game)"
screen_turn=$(turn)
note "turn $screen_turn began"

# ---- Ctrl+Shift+S: the Save dialog; the name typed, Enter; ".ozg" goes into the save folder ----
e2e_step "save by keys"
keys "$frame" ctrl+shift+s
save=$(e2e_wait_shown "名前を付けて保存" 30) || fail "Ctrl+Shift+S opened no Save dialog"
e2e_wait_dialog "名前を付けて保存" 10 || fail "the Save dialog is not the dialog on top"
e2e_type_file_name "$save" "midway"
shot save
keys "$save" Return
e2e_wait_until '[ "$(stat -c %s save/midway.ozg 2>/dev/null)" = 64778 ]' 20 || fail "save/midway.ozg was not written"
file_turn=$(od -A n -t u1 -j 561 -N 1 save/midway.ozg | tr -d ' ')
shot saved
tool=$(e2e_native_datagen) || fail "no native tavdatagen beside $build for the program folder $dist"
position=$(ASAN_OPTIONS=detect_leaks=0 "$tool" --show-game save/midway.ozg) || fail "the native loader refused the saved game"
note "saved at turn $screen_turn; the file says turn $file_turn; loaded natively: $position"
read -r _ loaded_turn _ loaded_nation _ loaded_phase _ loaded_limit _ <<<"$position"
[ "$loaded_turn" = "$screen_turn" ] && [ "$file_turn" = "$screen_turn" ] ||
  fail "the saved game stands at turn $loaded_turn (header $file_turn), the game stood at turn $screen_turn"
[ "$loaded_nation" = 1 ] && [ "$loaded_phase" = 5 ] && [ "$loaded_limit" = "$limit" ] ||
  fail "the saved game is not at the person's production phase of a $limit-turn game: $position"

# ---- Ctrl+F3: auto-play; the computer plays both nations to the game's end ----
e2e_step "auto-play to the end"
e2e_play_to_end 300 picture_turns
[ "$E2E_END_TURN" -gt "$screen_turn" ] || fail "the game ended at turn $E2E_END_TURN, not after its save at turn $screen_turn"
shot end

# ---- Quit (Ctrl+F12): no game is open, so nothing asks ----
e2e_step "quit"
keys "$frame" ctrl+F12
e2e_wait_exit "$E2E_PID" 60 || fail "the program did not end (status $?)"
echo "local_game: ok (saved at turn $screen_turn, ended $E2E_END_HOW, $((SECONDS - began)) s)"
