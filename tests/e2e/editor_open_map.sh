#!/usr/bin/env bash
# The map editor under Wine: it starts with its main window and no map, opens a bundled map
# through the Open dialog and draws it in its map view at both hex sizes, takes a pen stroke
# with an undo snapshot, saves the opened ".ozm" as the working map ".tmt" beside it, undoes the
# stroke, and quits with its exit question, leaving no undo files behind.
# Screenshots are kept in the build folder (e2e-editor-*.png).
set -euo pipefail
dist="$1"
build="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/wine-env.sh"
source "$here/e2e_lib.inc"
source "$here/program_copy.inc"
tav_start_display
tav_prepare_prefix
work="$build/e2e-editor-open-map"
e2e_program_copy "$dist" "$work"
cd "$work"
[ -f tavedit.exe ] || { echo "editor_open_map: no tavedit.exe in $dist"; exit 1; }
[ -f map/small.ozm ] || { echo "editor_open_map: no map/small.ozm in $dist"; exit 1; }
rm -f map/small.tmt undo.tmp redo.tmp
main=ovForWinMapEditClass
tav_wine tavedit.exe &
job=$!
e2e_on_exit 'kill $(e2e_program_pid $job) 2>/dev/null'
fail() {
  echo "editor_open_map: $1"
  e2e_screenshot "$build/e2e-editor-failure.png"
  exit 1
}
text() { e2e_text "$@"; }
wait_dialog() { e2e_wait_dialog "$@"; }
wait_file() { e2e_wait_file "$@"; }
colours() { convert "$1" -crop "$2" +repage -format %k info:; }
# Pixels of a region that are clearly green (land) or clearly blue (sea).
greens() { convert "$1" -crop "$2" +repage -fx "g > r + 0.1 && g > b + 0.1" -format "%[fx:mean*w*h]" info:; }
blues() { convert "$1" -crop "$2" +repage -fx "b > r + 0.15 && b > g + 0.05" -format "%[fx:mean*w*h]" info:; }
# Bytes in which the hex tables (15942, 13824 bytes) of two map files differ.
hex_diff() { cmp -l <(tail -c +15943 "$1" | head -c 13824) <(tail -c +15943 "$2" | head -c 13824) | wc -l || true; }

e2e_ctl wait $main 60 || fail "main window did not appear"
sleep 2
[ "$(text $main)" = "Orvanta マップエディタ" ] || fail "title is $(text $main)"
empty="$build/e2e-editor-empty.png"
e2e_screenshot "$empty"
win=$(xdotool search --onlyvisible --name "Orvanta" | head -n 1) && [ -n "$win" ] || fail "main window not on the screen"
eval "$(xdotool getwindowgeometry --shell "$win")"
client="600x400+$((X + 20))+$((Y + 60))"
[ "$(colours "$empty" "$client")" -le 2 ] || fail "the empty editor shows something in its client area"

# ---- Open: the Open dialog, the bundled map, drawn at 32-pixel hexes ----
e2e_ctl command $main 40002
wait_dialog "開く" 30 || fail "no Open dialog"
sleep 1
e2e_ctl settext "#32770" 1148 'map\small.ozm'
e2e_ctl click "#32770" 1
sleep 3
e2e_ctl wait "#32770" 0 2>/dev/null && fail "a dialog stayed open: $(text '#32770' 65535 || true)"
shot32="$build/e2e-editor-map32.png"
e2e_screenshot "$shot32"
[ "$(colours "$shot32" "$client")" -ge 8 ] || fail "no map drawn at 32-pixel hexes"
[ "$(blues "$shot32" "$client" | cut -d. -f1)" -ge 20000 ] || fail "no sea in the 32-pixel view"

# ---- 16-pixel hexes: the whole island is on the screen ----
e2e_ctl command $main 40015
sleep 2
shot16="$build/e2e-editor-map16.png"
e2e_screenshot "$shot16"
[ "$(greens "$shot16" "$client" | cut -d. -f1)" -ge 5000 ] || fail "no land in the 16-pixel view"
[ "$(blues "$shot16" "$client" | cut -d. -f1)" -ge 20000 ] || fail "no sea in the 16-pixel view"

# ---- A stroke: the pen takes the sea (right click), paints a land hex (left click) ----
xdotool mousemove $((X + 60)) $((Y + 90)) click 3
sleep 0.5
xdotool mousemove $((X + 400)) $((Y + 330)) click 1
wait_file undo.tmp 20 || fail "no undo snapshot after a press in the view"
[ "$(stat -c %s undo.tmp)" = 99870 ] || fail "undo.tmp is $(stat -c %s undo.tmp) bytes"
e2e_screenshot "$build/e2e-editor-stroke.png"

# ---- Save: the opened map is kept, the working map goes beside it ----
e2e_ctl command $main 40004
wait_dialog "上書き保存" 30 || fail "no question before saving as .tmt"
[ "$(text '#32770' 65535)" = "small.tmtファイルとして保存します。" ] || fail "question was $(text '#32770' 65535)"
e2e_ctl click "#32770" 6
wait_file map/small.tmt 20 || fail "map/small.tmt not written"
sleep 1
[ "$(stat -c %s map/small.tmt)" = 99870 ] || fail "small.tmt is $(stat -c %s map/small.tmt) bytes"
[ "$(head -c 7 map/small.tmt)" = "ZRTMPMP" ] || fail "small.tmt is not a working map"
cmp -s map/small.ozm "$dist/map/small.ozm" || fail "the opened .ozm was changed"
changed=$(hex_diff map/small.ozm map/small.tmt)
[ "$changed" -ge 1 ] || fail "the stroke changed no hex"

# ---- Undo: the stroke is gone; saving again needs no question ----
e2e_ctl command $main 40007
sleep 1
[ -s redo.tmp ] || fail "no redo snapshot after undo"
[ ! -e undo.tmp ] || fail "undo.tmp still there after undo"
e2e_ctl command $main 40004
sleep 2
e2e_ctl wait "#32770" 0 2>/dev/null && fail "saving the working map asked again"
[ "$(hex_diff map/small.ozm map/small.tmt)" = 0 ] || fail "undo left the stroke in the map"

# ---- Exit: the map was just saved, so only the exit question comes ----
e2e_ctl command $main 40006
wait_dialog "Orvanta マップエディタ" 30 || fail "no question at exit"
[ "$(text '#32770' 65535)" = "Orvanta マップエディタを終了します。よろしいですか？" ] ||
  fail "the question at exit was $(text '#32770' 65535)"
e2e_ctl click "#32770" 6
e2e_wait_exit $job 60 || fail "the editor did not end"
[ ! -e undo.tmp ] && [ ! -e redo.tmp ] || fail "undo files left behind"
echo "editor_open_map: ok"
