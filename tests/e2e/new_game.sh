#!/usr/bin/env bash
# A new game through the real dialogs: File → New opens the Open dialog with its preview panel,
# a bundled map is chosen and previewed, the conditions dialog starts the game, the person ends
# the first turn, Save As writes the game into the save folder in the second, the saved game
# opened again resumes at the turn, nation and phase it was saved in (not a new game's), and
# quitting asks whether to save.
# Screenshots stay in build/e2e/new_game.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin new_game "$@"
e2e_program_folder program
rm -f save/*.ozg temp.bml temp.bms
text() { e2e_text "$@"; }
dark() { convert "$1" -crop "$2" +repage -threshold 50% -negate -format "%[fx:mean*w*h]" info:; }

e2e_start_game

# ---- File → New: the Open dialog with the preview panel ----
e2e_step "the Open dialog's preview"
e2e_ctl command ZrMainFrameWinClass 2002
e2e_wait_dialog "開く" 30 || fail "no Open dialog"
e2e_client_area "#dialog:開く" || fail "Open dialog not on the screen"
# The panel's picture (its frame is 144 x 144 at the panel's origin + (11, 31)) and its site table.
picture="140x140+$((X + 12))+$((Y + 393))"
table="140x76+$((X + 392))+$((Y + 440))"
# The list is filled and drawn: its first file stands in its first row.
listed() { shot open-blank; [ "$(dark "$SHOT" "200x16+$((X + 12))+$((Y + 36))" | cut -d. -f1)" -gt 20 ]; }
e2e_wait_until listed 20 || fail "the Open dialog's list shows no file"
blank=$SHOT
# Click the second file of the list (the maps are listed by name: continent, duel, ...).
xdotool mousemove $((X + 139)) $((Y + 60)) click 1
e2e_wait_until '[ "$(text "#dialog:開く" 1148)" = duel.ozm ]' 20 || fail "duel.ozm not selected: $(text '#dialog:開く' 1148)"
before=$(e2e_colours "$blank" "$picture")
previewed() {
  shot open
  after=$(e2e_colours "$SHOT" "$picture")
  [ "$after" -ge 4 ] && [ "$after" -gt "$before" ] &&
    awk -v a="$(dark "$blank" "$table")" -v b="$(dark "$SHOT" "$table")" 'BEGIN { exit !(b > a + 20) }'
}
# The picture is the map now, and the site table holds the map's counts: more dark pixels than
# the empty table.
e2e_wait_until previewed 20 || fail "no map picture or site counts in the preview ($before -> $after colours)"

# ---- Open: the conditions dialog shows the map ----
e2e_step "the conditions dialog"
e2e_ctl click "#dialog:開く" 1
e2e_wait_dialog "条件設定" 30 || fail "no conditions dialog"
# The logo "logo_s.bmp" (312 x 128 at (446, 10) of the client) is drawn beside the controls.
e2e_client_area "#dialog:条件設定" || fail "conditions dialog not on the screen"
logo="300x110+$((X + 452))+$((Y + 14))"
e2e_wait_until 'shot conditions; [ "$(e2e_colours "$SHOT" "$logo")" -ge 8 ]' 20 ||
  fail "no logo in the conditions dialog ($(e2e_colours "$SHOT" "$logo") colours)"
[ "$(text '#32770' 3001)" = "大河の両岸" ] || fail "conditions show the map $(text '#32770' 3001)"
[ "$(text '#32770' 3012)" = "人間" ] || fail "BLUE is not a person: $(text '#32770' 3012)"

# ---- A turn limit of 0 is refused and the dialog stays; 40 is taken ----
e2e_step "a turn limit of 0"
limit=$(text '#32770' 3010)
e2e_ctl settext "#dialog:条件設定" 3010 "0"
e2e_ctl click "#dialog:条件設定" 1
e2e_wait_dialog "Orvanta" 20 || fail "a turn limit of 0 was not refused"
[ "$(text '#dialog:Orvanta' 65535)" = "制限ターン数が1～100以外で設定されています。" ] ||
  fail "the refusal says \"$(text '#dialog:Orvanta' 65535)\""
shot refused
e2e_ctl click "#dialog:Orvanta" 1
e2e_wait_dialog "条件設定" 20 || fail "the conditions dialog did not stay open"
e2e_ctl settext "#dialog:条件設定" 3010 "$limit"

# ---- 戦闘開始: the game starts and its first phase runs ----
e2e_step "the game starts"
e2e_ctl click "#dialog:条件設定" 1
e2e_ctl gone "#dialog:条件設定" 30 || fail "the conditions dialog stayed open"
e2e_wait_file temp.bms 30 && [ -s temp.bml ] || fail "the map pictures of the chosen map were not made"
e2e_wait_until 'e2e_at_phase 1 5' 30 || fail "the game did not begin in BLUE's production phase: $(e2e_game)"
[ "$(e2e_field "$(e2e_game)" turn)" = 1 ] || fail "the game began at $(e2e_game)"
# The person ends the first turn, so that the game is saved where no new game stands: the other
# nation plays, and the person's second turn opens with the market notice.
e2e_wait_until 'e2e_ctl shown ZrToolWinClass 2>/dev/null' 30 || fail "no tool panel"
e2e_notices_before
e2e_ctl click ZrToolWinClass 3113
e2e_market_notice 120
e2e_wait_until '[ "$(e2e_field "$(e2e_game)" turn)" = 2 ] && e2e_ctl shown ZrToolWinClass 2>/dev/null && ! e2e_dialog_open' 60 ||
  fail "the person's second turn did not come: $(e2e_game)"

# ---- Save As: the Save dialog adds ".ozg" and the game goes into the save folder ----
e2e_step "save as"
e2e_ctl command ZrMainFrameWinClass 2005
e2e_wait_dialog "名前を付けて保存" 30 || fail "no Save dialog"
e2e_ctl settext "#dialog:名前を付けて保存" 1148 "e2e"
e2e_ctl click "#dialog:名前を付けて保存" 1
e2e_wait_until '[ "$(stat -c %s save/e2e.ozg 2>/dev/null)" = 64778 ]' 20 ||
  fail "save/e2e.ozg not written whole ($(stat -c %s save/e2e.ozg 2>/dev/null || echo none))"
[ ! -e e2e.ozg ] && [ ! -e e2e ] || fail "a file was written into the program folder"
[ "$(head -c 7 save/e2e.ozg)" = "ZRGAME2" ] || fail "not a saved game"
byte() { od -A n -t u1 -j $((528 + $1)) -N 1 save/e2e.ozg | tr -d ' '; }
saved_turn=$(byte 33) saved_nation=$(byte 42) saved_phase=$(byte 46)
[ "$saved_turn" = 2 ] && [ "$(byte 45)" = 1 ] && [ "$saved_nation" = 1 ] ||
  fail "the game was not saved in the person's second turn: turn $saved_turn, started $(byte 45), nation $saved_nation"
[ "$saved_phase" -ge 4 ] || fail "the person's phases did not run: phase $saved_phase"
g=$(e2e_game)
[ "$(e2e_field "$g" turn) $(e2e_field "$g" nation) $(e2e_field "$g" phase)" = "$saved_turn $saved_nation $saved_phase" ] ||
  fail "the file says turn $saved_turn nation $saved_nation phase $saved_phase, the game stands at: $g"

# ---- File → Open: the saved game resumes where it was ----
e2e_step "the saved game opened again"
e2e_ctl command ZrMainFrameWinClass 2003
e2e_wait_dialog "Orvanta" 30 || fail "opening another game did not ask about this one"
e2e_ctl click "#dialog:Orvanta" 20004
e2e_wait_dialog "開く" 30 || fail "no Open dialog for a saved game"
e2e_client_area "#dialog:開く" || fail "Open dialog not on the screen"
e2e_wait_until 'shot resume-list; [ "$(dark "$SHOT" "200x16+$((X + 12))+$((Y + 36))" | cut -d. -f1)" -gt 20 ]' 20 ||
  fail "the Open dialog lists no saved game"
xdotool mousemove $((X + 139)) $((Y + 43)) click 1
e2e_wait_until '[ "$(text "#dialog:開く" 1148)" = e2e.ozg ]' 20 || fail "e2e.ozg not selected: $(text '#dialog:開く' 1148)"
shot resume
e2e_ctl click "#dialog:開く" 1
e2e_wait_dialog "条件設定" 30 || fail "no conditions dialog for the saved game"
e2e_ctl click "#dialog:条件設定" 1
e2e_ctl gone "#dialog:条件設定" 30 || fail "the conditions dialog of the saved game stayed open"
resumed() {
  g=$(e2e_game) &&
    [ "$(e2e_field "$g" turn) $(e2e_field "$g" nation) $(e2e_field "$g" phase)" = "$saved_turn $saved_nation $saved_phase" ]
}
e2e_wait_until resumed 30 ||
  fail "the saved game resumed at turn, nation, phase $(e2e_field "$g" turn) $(e2e_field "$g" nation) $(e2e_field "$g" phase), not $saved_turn $saved_nation $saved_phase"

# ---- Quit: the game is named in the save question; 保存しない ends the program ----
e2e_step "quit"
e2e_ctl command ZrMainFrameWinClass 2008
e2e_wait_dialog "Orvanta" 30 || fail "no save question"
[ "$(text '#dialog:Orvanta' 21055)" = "e2e.ozg" ] || fail "the question names $(text '#dialog:Orvanta' 21055)"
shot quit
e2e_ctl click "#dialog:Orvanta" 20002
e2e_wait_until '! e2e_ctl shown "#dialog:Orvanta" 2>/dev/null' 10 || fail "ｷｬﾝｾﾙ left the question open"
kill -0 "$E2E_PID" 2>/dev/null && e2e_ctl wait ZrMainFrameWinClass 1 || fail "ｷｬﾝｾﾙ ended the program"
e2e_quit_without_saving
echo "new_game: ok"
