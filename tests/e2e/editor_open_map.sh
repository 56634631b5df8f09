#!/usr/bin/env bash
# The map editor under Wine: it starts with its main window and no map, opens a bundled map
# through the Open dialog and draws it in its map view at both hex sizes, takes a pen stroke
# with an undo snapshot, saves the opened ".ozm" as the working map ".tmt" beside it, undoes the
# stroke, and quits with its exit question, leaving no undo files behind. Open, save and undo
# are given by the keys their menu items show (Ctrl+O, Ctrl+S, Ctrl+Z).
# Screenshots stay in build/e2e/editor_open_map.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin editor_open_map "$@"
e2e_program_folder program
[ -f tavedit.exe ] || fail "no tavedit.exe in $dist"
[ -f map/small.ozm ] || fail "no map/small.ozm in $dist"
main=ovForWinMapEditClass
e2e_start tavedit.exe
text() { e2e_text "$@"; }
keys() { e2e_keys "$win" "$@"; }  # in the editor's main window
# Pixels of a region that are clearly green (land) or clearly blue (sea).
greens() { convert "$1" -crop "$2" +repage -fx "g > r + 0.1 && g > b + 0.1" -format "%[fx:mean*w*h]" info: | cut -d. -f1; }
blues() { convert "$1" -crop "$2" +repage -fx "b > r + 0.15 && b > g + 0.05" -format "%[fx:mean*w*h]" info: | cut -d. -f1; }
# Bytes in which the hex tables (15942, 13824 bytes) of two map files differ.
hex_diff() { cmp -l <(tail -c +15943 "$1" | head -c 13824) <(tail -c +15943 "$2" | head -c 13824) | wc -l || true; }

e2e_step "the editor starts"
e2e_ctl wait $main 60 || fail "main window did not appear"
win=$(e2e_wait_shown "Orvanta マップエディタ" 30) || fail "main window not on the screen"
[ "$(text $main)" = "Orvanta マップエディタ" ] || fail "title is $(text $main)"
eval "$(xdotool getwindowgeometry --shell "$win")"
client="600x400+$((X + 20))+$((Y + 60))"
shot empty
[ "$(e2e_colours "$SHOT" "$client")" -le 2 ] || fail "the empty editor shows something in its client area"

# ---- Open (Ctrl+O): the Open dialog, the bundled map, drawn at 32-pixel hexes ----
e2e_step "open"
keys ctrl+o
e2e_wait_dialog "開く" 30 || fail "no Open dialog"
e2e_ctl settext "#dialog:開く" 1148 'map\small.ozm'
e2e_ctl click "#dialog:開く" 1
e2e_ctl gone "#dialog:開く" 20 || fail "the Open dialog stayed open"
e2e_dialog_open && fail "a dialog stayed open: $(text '#32770' 65535 || true)"
drawn32() { shot map32; [ "$(e2e_colours "$SHOT" "$client")" -ge 8 ] && [ "$(blues "$SHOT" "$client")" -ge 20000 ]; }
e2e_wait_until drawn32 20 || fail "no map with its sea drawn at 32-pixel hexes ($(e2e_colours "$SHOT" "$client") colours, $(blues "$SHOT" "$client") sea pixels)"

# ---- 16-pixel hexes: the whole island is on the screen ----
e2e_step "16-pixel hexes"
e2e_ctl command $main 40015
drawn16() { shot map16; [ "$(greens "$SHOT" "$client")" -ge 5000 ] && [ "$(blues "$SHOT" "$client")" -ge 20000 ]; }
e2e_wait_until drawn16 20 || fail "no island in the 16-pixel view ($(greens "$SHOT" "$client") land, $(blues "$SHOT" "$client") sea pixels)"

# ---- A stroke: the pen takes the sea (right click), paints a land hex (left click) ----
e2e_step "a stroke"
xdotool mousemove $((X + 60)) $((Y + 90)) click 3 mousemove $((X + 400)) $((Y + 330)) click 1
e2e_wait_until '[ "$(stat -c %s undo.tmp 2>/dev/null)" = 99870 ]' 20 ||
  fail "no undo snapshot of 99870 bytes after a press in the view ($(stat -c %s undo.tmp 2>/dev/null || echo none))"
shot stroke

# ---- Save (Ctrl+S): the opened map is kept, the working map goes beside it ----
e2e_step "save"
keys ctrl+s
e2e_wait_dialog "上書き保存" 30 || fail "no question before saving as .tmt"
[ "$(text '#32770' 65535)" = "small.tmtファイルとして保存します。" ] || fail "question was $(text '#32770' 65535)"
e2e_ctl click "#dialog:上書き保存" 6
e2e_wait_until '[ "$(stat -c %s map/small.tmt 2>/dev/null)" = 99870 ]' 20 ||
  fail "map/small.tmt was not written whole ($(stat -c %s map/small.tmt 2>/dev/null || echo none))"
[ "$(head -c 7 map/small.tmt)" = "ZRTMPMP" ] || fail "small.tmt is not a working map"
cmp -s map/small.ozm "$dist/map/small.ozm" || fail "the opened .ozm was changed"
changed=$(hex_diff map/small.ozm map/small.tmt)
[ "$changed" -ge 1 ] || fail "the stroke changed no hex"

# ---- Undo (Ctrl+Z): the stroke is gone; saving again needs no question ----
e2e_step "undo"
keys ctrl+z
e2e_wait_until '[ -s redo.tmp ] && [ ! -e undo.tmp ]' 20 ||
  fail "undo left no redo snapshot ($(ls redo.tmp 2>&1)) or kept undo.tmp ($(ls undo.tmp 2>&1))"
e2e_ctl command $main 40004
# Saved without a question: the working map loses the stroke, and no dialog asks.
e2e_wait_until '[ "$(hex_diff map/small.ozm map/small.tmt)" = 0 ] || e2e_dialog_open' 20 ||
  fail "saving again did not write the undone map: $(hex_diff map/small.ozm map/small.tmt) bytes differ"
e2e_dialog_open && fail "saving the working map asked again: $(text '#32770' 65535 || true)"
[ "$(hex_diff map/small.ozm map/small.tmt)" = 0 ] || fail "undo left the stroke in the map"

# ---- Exit: the map was just saved, so only the exit question comes ----
e2e_step "exit"
e2e_ctl command $main 40006
e2e_wait_dialog "Orvanta マップエディタ" 30 || fail "no question at exit"
[ "$(text '#32770' 65535)" = "Orvanta マップエディタを終了します。よろしいですか？" ] ||
  fail "the question at exit was $(text '#32770' 65535)"
e2e_ctl click "#32770" 6
e2e_wait_exit "$E2E_PID" 60 || fail "the editor did not end (status $?)"
[ ! -e undo.tmp ] && [ ! -e redo.tmp ] || fail "undo files left behind"
echo "editor_open_map: ok"
