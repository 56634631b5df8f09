#!/usr/bin/env bash
# A new game through the real dialogs: File → New opens the Open dialog with its preview panel,
# a bundled map is chosen and previewed, the conditions dialog starts the game and its first
# phase runs, Save As writes it into the save folder, and quitting asks whether to save.
# Screenshots are kept in the build folder (e2e-new-game-*.png).
set -euo pipefail
dist="$1"
build="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/wine-env.sh"
source "$here/e2e_lib.inc"
source "$here/program_copy.inc"
tav_start_display
tav_prepare_prefix
work="$build/e2e-new-game"
e2e_program_copy "$dist" "$work"
cd "$work"
rm -f save/*.ozg temp.bml temp.bms
tav_wine tavrin.exe &
job=$!
fail() {
  echo "new_game: $1"
  e2e_screenshot "$build/e2e-new-game-failure.png"
  kill $job 2>/dev/null || true
  exit 1
}
text() { e2e_text "$@"; }
wait_dialog() { e2e_wait_dialog "$@"; }
wait_file() { e2e_wait_file "$@"; }
# Colours in a region of a screenshot.
colours() { convert "$1" -crop "$2" +repage -format %k info:; }

e2e_ctl wait ZrMainFrameWinClass 60 || fail "main frame did not appear"
e2e_end_opening || fail "the opening did not end on a key"
sleep 2

# ---- File → New: the Open dialog with the preview panel ----
e2e_ctl command ZrMainFrameWinClass 2002
wait_dialog "開く" 30 || fail "no Open dialog"
sleep 2
blank="$build/e2e-new-game-open-blank.png"
e2e_screenshot "$blank"
# Click the second file of the list (the maps are listed by name: continent, duel, ...).
e2e_client_area "#dialog:開く" || fail "Open dialog not on the screen"
xdotool mousemove $((X + 139)) $((Y + 60)) click 1
sleep 2
[ "$(text '#32770' 1148)" = "duel.ozm" ] || fail "duel.ozm not selected: $(text '#32770' 1148)"
shot="$build/e2e-new-game-open.png"
e2e_screenshot "$shot"
# The panel's picture (its frame is 144 x 144 at the panel's origin + (11, 31)) is the map now.
picture="140x140+$((X + 12))+$((Y + 393))"
before=$(colours "$blank" "$picture")
after=$(colours "$shot" "$picture")
[ "$after" -ge 4 ] && [ "$after" -gt "$before" ] || fail "no map picture in the preview ($before -> $after colours)"
# The site table holds the map's counts: more dark pixels than the empty table.
table="140x76+$((X + 392))+$((Y + 440))"
dark() { convert "$1" -crop "$2" +repage -threshold 50% -negate -format "%[fx:mean*w*h]" info:; }
awk -v a="$(dark "$blank" "$table")" -v b="$(dark "$shot" "$table")" 'BEGIN { exit !(b > a + 20) }' ||
  fail "no site counts in the preview"

# ---- Open: the conditions dialog shows the map ----
e2e_ctl click "#32770" 1
wait_dialog "条件設定" 30 || fail "no conditions dialog"
sleep 1
e2e_screenshot "$build/e2e-new-game-conditions.png"
# The logo "logo_s.bmp" (312 x 128 at (446, 10) of the client) is drawn beside the controls.
e2e_client_area "#dialog:条件設定" || fail "conditions dialog not on the screen"
logo=$(colours "$build/e2e-new-game-conditions.png" "300x110+$((X + 452))+$((Y + 14))")
[ "$logo" -ge 8 ] || fail "no logo in the conditions dialog ($logo colours)"
[ "$(text '#32770' 3001)" = "大河の両岸" ] || fail "conditions show the map $(text '#32770' 3001)"
[ "$(text '#32770' 3012)" = "人間" ] || fail "BLUE is not a person: $(text '#32770' 3012)"

# ---- A turn limit of 0 is refused and the dialog stays; 40 is taken ----
limit=$(text '#32770' 3010)
e2e_ctl settext "#32770" 3010 "0"
e2e_ctl click "#32770" 1
wait_dialog "Orvanta" 20 || fail "a turn limit of 0 was not refused"
e2e_screenshot "$build/e2e-new-game-refused.png"
e2e_ctl click "#32770" 1
wait_dialog "条件設定" 20 || fail "the conditions dialog did not stay open"
e2e_ctl settext "#32770" 3010 "$limit"

# ---- 戦闘開始: the game starts and its first phase runs ----
e2e_ctl click "#32770" 1
e2e_ctl gone "#32770" 30 || fail "the conditions dialog stayed open"
wait_file temp.bms 30 && [ -s temp.bml ] || fail "the map pictures of the chosen map were not made"
sleep 1

# ---- Save As: the Save dialog adds ".ozg" and the game goes into the save folder ----
e2e_ctl command ZrMainFrameWinClass 2005
wait_dialog "名前を付けて保存" 30 || fail "no Save dialog"
sleep 1
e2e_ctl settext "#32770" 1148 "e2e"
e2e_ctl click "#32770" 1
wait_file save/e2e.ozg 20 || true
[ "$(stat -c %s save/e2e.ozg 2>/dev/null || echo 0)" = 64778 ] || fail "save/e2e.ozg not written"
[ ! -e e2e.ozg ] && [ ! -e e2e ] || fail "a file was written into the program folder"
[ "$(head -c 7 save/e2e.ozg)" = "ZRGAME2" ] || fail "not a saved game"
byte() { od -A n -t u1 -j $((528 + $1)) -N 1 save/e2e.ozg | tr -d ' '; }
[ "$(byte 33)" = 1 ] && [ "$(byte 45)" = 1 ] && [ "$(byte 42)" = 1 ] ||
  fail "the game did not start: turn $(byte 33), started $(byte 45), nation $(byte 42)"
[ "$(byte 46)" -ge 4 ] || fail "the first phases did not run: phase $(byte 46)"

# ---- File → Open: the saved game resumes where it was ----
e2e_ctl command ZrMainFrameWinClass 2003
wait_dialog "Orvanta" 30 || fail "opening another game did not ask about this one"
e2e_ctl click "#32770" 20004
wait_dialog "開く" 30 || fail "no Open dialog for a saved game"
sleep 2
e2e_client_area "#dialog:開く" || fail "Open dialog not on the screen"
xdotool mousemove $((X + 139)) $((Y + 43)) click 1
sleep 2
[ "$(text '#32770' 1148)" = "e2e.ozg" ] || fail "e2e.ozg not selected: $(text '#32770' 1148)"
e2e_screenshot "$build/e2e-new-game-resume.png"
e2e_ctl click "#32770" 1
wait_dialog "条件設定" 30 || fail "no conditions dialog for the saved game"
e2e_ctl click "#32770" 1
e2e_ctl gone "#32770" 30 || fail "the conditions dialog of the saved game stayed open"

# ---- Quit: the game is named in the save question; 保存しない ends the program ----
e2e_ctl command ZrMainFrameWinClass 2008
wait_dialog "Orvanta" 30 || fail "no save question"
[ "$(text '#32770' 21055)" = "e2e.ozg" ] || fail "the question names $(text '#32770' 21055)"
e2e_screenshot "$build/e2e-new-game-quit.png"
e2e_ctl click "#32770" 20002
sleep 1
e2e_ctl wait ZrMainFrameWinClass 1 || fail "ｷｬﾝｾﾙ ended the program"
e2e_ctl command ZrMainFrameWinClass 2008
wait_dialog "Orvanta" 30 || fail "no save question the second time"
e2e_ctl click "#32770" 20004
e2e_wait_exit $job 60 || fail "the game did not end"
echo "new_game: ok"
