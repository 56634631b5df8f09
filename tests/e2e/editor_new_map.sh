#!/usr/bin/env bash
# A map made from nothing and played: the editor starts in a program folder whose map folder is
# empty, makes a new sea map and, with its own controls only (the terrain palette, the tool
# window, which a first start opens beside the map, drags on the map view, the HQ overview,
# the label dialogs, the map settings dialog),
# paints an island of several terrains with a river and a road, places a capital, a city and
# bases for two nations and a neutral city, names a capital, makes a city a victory condition,
# puts a place name on the map, names the nations, checks the map and writes it with 生成して保存
# into the game's map folder. Every step is checked in the map the editor saved, read by the native loader
# (tavdatagen --show-map). Then the game starts a new game on that map through its menus and
# plays it to its end on auto-play. Screenshots stay in build/e2e/editor_new_map.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin editor_new_map "$@"
e2e_program_folder program
rm -f map/* save/*.ozg OVEDIT.INI undo.tmp redo.tmp
# The game's base folder is this program folder (the copy is its own): its map folder holds only
# what the editor writes.
# Battles without their animation, as the environment settings allow: the game is played for its end.
sed -i 's/^RealFightSw=1/RealFightSw=0/; s/^OthercountriesRealFightSw=1/OthercountriesRealFightSw=0/' ovwin.ini
main=ovForWinMapEditClass
shots=0
# The screenshot of the step just done, numbered in order.
numbered_shot() {
  shots=$((shots + 1))
  shot "$(printf %02d $shots)-$1"
}
text() { e2e_text "$@"; }
datagen=$(e2e_native_datagen) || fail "no native tavdatagen beside $build for the program folder $dist"
# The native loader's list of the map at $1 (CP932 texts turned into UTF-8).
report() { ASAN_OPTIONS=detect_leaks=0 "$datagen" --show-map "$1" | iconv -f CP932 -t UTF-8; }
# Saves the working map (上書き保存) and sets `map` to what the native loader reads in it.
saved() {
  rm -f work.tmt
  e2e_ctl command $main 40004
  e2e_wait_until '[ "$(stat -c %s work.tmt 2>/dev/null)" = 99870 ]' 10 ||
    fail "上書き保存 wrote no working map of 99870 bytes ($(stat -c %s work.tmt 2>/dev/null || echo none))"
  map=$(report work.tmt) || fail "the native loader refused the working map"
}
# The clicks and drags on the editor's windows are X input, which the editor may take in after
# a question or a command of the window driver that came later: what they did is waited for, and
# the helpers that click and drag wait for nothing after their last event. (The editor takes X
# input in the order it came, so the clicks of a step need no pause between them.)
# Saves the working map until condition $1 (a string for eval, on `map`) holds in it, for at most
# $2 seconds.
saved_until() { e2e_wait_until "saved && $1" "$2"; }
# Waits up to 20 s until the tool window shows the pen $1; `pen_now` is the pen read last.
wait_pen() {
  pen_want="$1"
  e2e_wait_until 'pen_now=$(text ToolWinClass 1020); [ "$pen_now" = "$pen_want" ]' 20
}
has() { grep -q -- "$1" <<<"$map" || fail "the saved map has no \"$1\""; }
terrain_count() { awk -v t="$1" '$1 == "terrain" && $2 == t { print $3; f = 1 } END { if (!f) print 0 }' <<<"$map"; }
# Where a window's client area is: sets <prefix>X and <prefix>Y.
place() {
  e2e_client_area "$2" || fail "$2 is not on the screen"
  eval "${1}X=$X ${1}Y=$Y"
}
# Drags a tool window shown at the screen's corner by its caption, as a person drags: pressed 40
# pixels right of and 9 above its client area's corner, released at ($2 + 40, $3 + 10); waits
# until the client area stands where the pointer left it, at ($2, $3 + 19).
move_window() {
  place W "$1"
  xdotool mousemove $((WX + 40)) $((WY - 9)) mousedown 1
  sleep 0.2
  xdotool mousemove $((WX + 200)) $((WY + 100))
  sleep 0.2
  xdotool mousemove $(($2 + 40)) $(($3 + 10))
  sleep 0.2
  xdotool mouseup 1
  moved_window="$1" moved_to="$2 $(($3 + 19))"
  e2e_wait_until 'e2e_client_area "$moved_window" && [ "$X $Y" = "$moved_to" ]' 20 ||
    fail "the drag by its caption left $1 at ($X, $Y), not at (${moved_to/ /, })"
}
# A click on palette button $1 (2001-2035: five a row, 38 x 20 from (2, 4)).
palette() {
  local i=$(($1 - 2001))
  xdotool mousemove $((PX + i % 5 * 38 + 21)) $((PY + i / 5 * 20 + 14)) click 1
}
# A click on a tool window button at its client position ($1, $2) of its top-left, $3 its size.
tool() {
  xdotool mousemove $((TX + $1 + $3 / 2)) $((TY + $2 + $3 / 2)) click 1
}
hexes16() { tool 173 3 20; }
hexes32() { tool 153 3 20; }
pen() { tool 3 122 26; }
line() { tool 29 122 26; }
box() { tool 55 122 26; }
labels() { tool 133 122 26; }
single() { tool 3 154 20; }
mega() { tool 23 154 20; }
# The screen point at the centre of hex ($1, $2) in the view, at hex size `size` with the view's
# scroll origin (ox, oy).
size=32
ox=0
oy=0
hex_point() {
  local step=$((size - size / 4))
  HX=$((VX + size * $1 + ($2 % 2) * size / 2 + size / 2 - ox))
  HY=$((VY + step * $2 + size / 2 - oy))
}
click_hex() {
  hex_point "$1" "$2"
  xdotool mousemove $HX $HY click "${3:-1}"
}
# A drag on the view from hex ($1, $2) to hex ($3, $4), through the middle, at a person's pace.
drag_hex() {
  hex_point "$1" "$2"
  xdotool mousemove $HX $HY mousedown 1
  sleep 0.2
  hex_point $((($1 + $3) / 2)) $((($2 + $4) / 2))
  xdotool mousemove $HX $HY
  sleep 0.2
  hex_point "$3" "$4"
  xdotool mousemove $HX $HY
  sleep 0.2
  xdotool mouseup 1
}

# ---- The editor starts with no map; File → New makes a sea map ----
e2e_step "a new map"
e2e_start tavedit.exe
e2e_ctl wait $main 60 || fail "the editor's main window did not appear"
e2e_wait_until "e2e_ctl shown $main" 30 || fail "the editor's main window is not shown"
e2e_ctl command $main 40001
e2e_ctl seen ViewWinClass 20 || fail "no map view after 新規作成"

# ---- A first start (no OVEDIT.INI): the palette and the tool window are open beside the map,
# apart from each other, without the 表示 menu ----
for w in MaskWinClass ToolWinClass; do
  e2e_ctl seen $w 20 || fail "the first start does not show $w"
done
# Window rectangles (x y width height) must not meet each other or the map view's client area.
# The window manager answers each new window's place a moment later, and until it has, Wine may
# report a window where it was made: the places are read until the three stand apart, up to the
# limit (a loaded machine may be slow to answer), and windows that stay on each other fail.
apart() { [ $(($1 + $3)) -le $5 ] || [ $(($5 + $7)) -le $1 ] || [ $(($2 + $4)) -le $6 ] || [ $(($6 + $8)) -le $2 ]; }
overlap=unread
read_places() {
  place V $main
  VW=$WIDTH VH=$HEIGHT
  place P MaskWinClass
  place T ToolWinClass
  read -r px py pw ph <<<"$(e2e_ctl rect MaskWinClass | tr -d '\r')"
  read -r tx ty tw th <<<"$(e2e_ctl rect ToolWinClass | tr -d '\r')"
  overlap=
  apart $px $py $pw $ph $tx $ty $tw $th || overlap="the palette and the tool window lie on each other"
  apart $px $py $pw $ph $VX $VY $VW $VH || overlap="the palette covers the map view"
  apart $tx $ty $tw $th $VX $VY $VW $VH || overlap="the tool window covers the map view"
  [ -z "$overlap" ]
}
e2e_wait_until read_places 30 ||
  fail "$overlap (the palette at $px $py $pw $ph, the tool window at $tx $ty $tw $th, the view's client area at $VX $VY $VW $VH)"
[ "$(text ToolWinClass 1020)" = "平地" ] || fail "the tool window shows the pen \"$(text ToolWinClass 1020)\", not the plain"
numbered_shot "first-start"

# ---- First save: the working map gets its name (名前を付けて保存) ----
e2e_ctl command $main 40005
e2e_wait_dialog "名前を付けて保存" 30 || fail "no Save dialog"
e2e_set_text "#32770" 1148 "work.tmt" || fail "the Save dialog did not take the name work.tmt"
e2e_ctl click "#32770" 1
e2e_wait_file work.tmt 20 || fail "work.tmt was not written"
saved
[ "$(terrain_count 8)" = 2304 ] || fail "a new map is not all sea: $(terrain_count 8) sea hexes"
note "a new sea map"

# ---- 16-pixel hexes; the island: a box of plain, then forest, desert and rough land ----
hexes16
size=16
box
palette 2001
drag_hex 3 3 40 36
palette 2004
drag_hex 6 26 11 32
palette 2002
drag_hex 28 4 36 8
palette 2003
drag_hex 30 28 36 33
saved_until '[ "$(terrain_count 3)" != 0 ]' 20 || fail "the last box, of rough land, is not in the saved map"
numbered_shot "island"
[ "$(terrain_count 4)" = 42 ] || fail "the forest box holds $(terrain_count 4) hexes, not 6 x 7"
[ "$(terrain_count 2)" = 45 ] || fail "the desert box holds $(terrain_count 2) hexes, not 9 x 5"
[ "$(terrain_count 3)" = 42 ] || fail "the rough box holds $(terrain_count 3) hexes, not 7 x 6"
[ "$(terrain_count 1)" = $((38 * 34 - 42 - 45 - 42)) ] || fail "the plain holds $(terrain_count 1) hexes"
note "the island"

# ---- Hills and mountains with the seven-hex pen; the river and the shallows as lines ----
pen
mega
palette 2005
click_hex 20 8
palette 2006
click_hex 26 31
single
line
palette 2007
drag_hex 20 12 20 36
palette 2009
drag_hex 3 5 3 34
saved_until '[ "$(terrain_count 9)" != 0 ]' 20 || fail "the last line, of shallows, is not in the saved map"
numbered_shot "river"
[ "$(terrain_count 5)" = 7 ] && [ "$(terrain_count 6)" = 7 ] ||
  fail "the seven-hex pen made $(terrain_count 5) hills and $(terrain_count 6) mountains"
[ "$(terrain_count 7)" -ge 25 ] || fail "the river line holds $(terrain_count 7) hexes"
[ "$(terrain_count 9)" -ge 30 ] || fail "the shallows line holds $(terrain_count 9) hexes"
note "hills, mountains, the river and the shallows"

# ---- The sites: each nation's capital, city and bases, a neutral city ----
pen
sites="2011:9:18 2012:12:10 2013:8:24 2014:14:20 2015:4:16 2016:32:18 2017:30:11 2018:34:24 2019:27:20 2020:39:16 2032:24:24"
for s in $sites; do
  IFS=: read -r button x y <<<"$s"
  palette "$button"
  click_hex "$x" "$y"
done
wait_pen "(中)都市" || fail "the tool window shows the pen \"$pen_now\""
saved_until 'grep -q " at 24,24 " <<<"$map"' 20 || fail "the last site, on (24, 24), is not in the saved map"
numbered_shot "sites"
for s in $sites; do
  IFS=: read -r button x y <<<"$s"
  v=$((button - 2011))
  has " kind $((v % 5 + 10)) owner $((v / 5 + 1)) at $x,$y "
done
note "eleven sites"

# ---- The road between the capitals: the palette's road, a line on the view ----
palette 2010
drag_hex 9 18 32 18
saved_until 'grep -q "^road " <<<"$map"' 20 || fail "no road in the saved map"
numbered_shot "road"
has "road 9,18 bits"
has "road 32,18 bits"
has "^road [0-9]*,18 bits [0-9]* terrain 7$"  # it crosses the river
[ "$(terrain_count 10)" = 2 ] || fail "the road changed the terrain"
note "the road"

# ---- The eyedropper: a right click on RED's city takes it as the pen ----
click_hex 30 11 3
wait_pen "(赤)都市" || fail "the eyedropper gave the pen \"$pen_now\""
numbered_shot "eyedropper"

# ---- The HQ overview: shown, moved; a drag in it scrolls the 32-pixel view to the south-east,
# where a neutral army base goes; a press at its corner scrolls back ----
e2e_ctl command $main 40011
e2e_wait_until "e2e_ctl shown HQWinClass" 10 || fail "command 40011 did not show HQWinClass"
move_window HQWinClass 820 460
place Q HQWinClass
hexes32
size=32
xdotool mousemove $((QX + 60)) $((QY + 60)) mousedown 1
sleep 0.2
xdotool mousemove $((QX + 90)) $((QY + 90))
sleep 0.2
xdotool mousemove $((QX + 108)) $((QY + 102)) mouseup 1
# The view shows 23 x 21 hexes of 32 pixels: the frame centred on (36, 34) stands at (24, 24).
ox=$((24 * 32))
oy=$((24 * 24))
palette 2034
click_hex 38 34
saved_until 'grep -q " at 38,34 " <<<"$map"' 20 || fail "no site on (38, 34) in the saved map: the click missed the scrolled view"
has " kind 13 owner 5 at 38,34 "
numbered_shot "hq-drag"
xdotool mousemove $((QX + 1)) $((QY + 1)) click 1
ox=0
oy=0
# Scrolled back, the view shows the map's corner again: the eyedropper on BLUE's city there takes
# that city (on the view still scrolled it would take the plain of hex (36, 34)).
click_hex 12 10 3
wait_pen "(青)都市" ||
  fail "after the press at the overview's corner the eyedropper on hex (12, 10) gave \"$pen_now\": the view did not scroll back"
numbered_shot "hq-back"
note "the HQ overview scrolled the view and back"

# ---- Labels, with the label kind: the capital's name shown on the map, the city a victory
# condition of BLUE, a place name on a plain hex ----
labels
click_hex 9 18
e2e_wait_dialog "建物ラベル設定" 30 || fail "no building label dialog for BLUE's capital"
[ "$(text '#32770' 1045)" = "首都" ] || fail "the building label dialog shows the kind \"$(text '#32770' 1045)\""
e2e_ctl settext "#32770" 1046 "首都アオバ"
e2e_ctl press "#32770" 1048
numbered_shot "capital-label"
e2e_ctl click "#32770" 1
e2e_ctl gone "#32770" 20 || fail "the building label dialog stayed open"
click_hex 12 10
e2e_wait_dialog "建物ラベル設定" 30 || fail "no building label dialog for BLUE's city"
e2e_ctl settext "#32770" 1046 "ワカバ"
e2e_ctl select "#32770" 1047 1
numbered_shot "victory-label"
e2e_ctl click "#32770" 1
e2e_ctl gone "#32770" 20 || fail "the victory label was refused"
click_hex 16 14
e2e_wait_dialog "座標ラベル設定" 30 || fail "no coordinate label dialog"
[ "$(text '#32770' 1049)" = "(16,14)" ] || fail "the coordinate label dialog shows \"$(text '#32770' 1049)\""
e2e_ctl settext "#32770" 1050 "さかい野"
e2e_ctl press "#32770" 1048
e2e_ctl click "#32770" 1
e2e_ctl gone "#32770" 20 || fail "the coordinate label dialog stayed open"
pen
numbered_shot "labels"
saved
has " kind 10 owner 1 at 9,18 victory 0 shown 1 name \"首都アオバ\""
has " kind 11 owner 1 at 12,10 victory 1 shown 1 name \"ワカバ\""
has "at 16,14 shown 1 name \"さかい野\""
note "a capital's name, a victory-condition city and a place label"

# ---- The site counts and the terrain information, from the tool window's buttons: each button
# shows its window (made hidden at the editor's start), painted with what it tells, and hides it
# again (the window stays, to be shown again) ----
# Shows the window of the button at x $1, of class $2, photographs it as $3 until the check $4
# (on SHOT, with the window's client area at X, Y; it sets `wrong` when it fails) holds, then
# hides it.
info_window() {
  local name check="$4"
  e2e_ctl shown "$2" 2>/dev/null && fail "$2 is on the screen before its button is pressed"
  tool "$1" 3 20
  e2e_wait_until "e2e_ctl shown $2 2>/dev/null" 10 || fail "the tool window's button at $1 did not show $2"
  e2e_client_area "$2" || fail "$2 is not on the screen"
  shots=$((shots + 1))
  name="$(printf %02d $shots)-$3"
  wrong="it was not looked at"
  e2e_wait_until 'shot "$name" && $check' 10 || fail "$2 does not show what it should: $wrong"
  tool "$1" 3 20
  e2e_ctl gone "$2" 10 || fail "the tool window's button at $1 did not hide $2 again"
  e2e_ctl wait "$2" 1 || fail "hiding $2 destroyed it"
}

# The site counts are white figures on the window's canvas, read from the picture (pixels.py
# figures) against the map the editor holds: by kind (10-14, the rows) and owner (1-5, the
# columns) the count over the income the sites bring a turn (a capital 500, a city 300, a base
# nothing), the rows' totals at the right, the owners' at the foot. Each number stands in 56 x 14
# pixels from its text's corner, as the window lays them out; `figures` holds x y number of each
# in the client area and `figure_names` what each one is.
saved
declare -A sites=()
while read -r kind owner; do
  sites[$kind,$owner]=$((${sites[$kind,$owner]:-0} + 1))
done < <(awk '$1 == "site" { print $4, $6 }' <<<"$map")
columns=(54 113 171 230 289)
kind_income=(500 300 0 0 0)
figures=() figure_names=() owner_count=(0 0 0 0 0) owner_income=(0 0 0 0 0) all_count=0 all_income=0
figure() { figures+=("$1" "$2" "$3"); figure_names+=("$4"); }
for k in 0 1 2 3 4; do
  top=$((24 + 36 * k)) row_count=0 row_income=0
  for o in 1 2 3 4 5; do
    n=${sites[$((k + 10)),$o]:-0}
    figure "${columns[o - 1]}" $((top + 1)) "$n" "the count of kind $((k + 10)), owner $o"
    figure "${columns[o - 1]}" $((top + 19)) $((n * kind_income[k])) "the income of kind $((k + 10)), owner $o"
    row_count=$((row_count + n)) row_income=$((row_income + n * kind_income[k]))
    owner_count[o - 1]=$((owner_count[o - 1] + n)) owner_income[o - 1]=$((owner_income[o - 1] + n * kind_income[k]))
  done
  figure 348 $((top + 1)) "$row_count" "the count of kind $((k + 10))"
  figure 348 $((top + 19)) "$row_income" "the income of kind $((k + 10))"
  all_count=$((all_count + row_count)) all_income=$((all_income + row_income))
done
for o in 1 2 3 4 5; do
  figure "${columns[o - 1]}" 206 "${owner_count[o - 1]}" "the count of owner $o"
  figure "${columns[o - 1]}" 224 "${owner_income[o - 1]}" "the income of owner $o"
done
figure 348 206 "$all_count" "the count of all sites"
figure 348 224 "$all_income" "the income of all sites"
[ "$all_count" = "$(grep -c '^site ' <<<"$map")" ] && [ "$all_count" -gt 0 ] ||
  fail "the map's sites are not all of kinds 10-14 and owners 1-5 ($all_count of them are): $map"
site_counts_shown() {
  local areas=() i
  for ((i = 0; i < ${#figures[@]}; i += 3)); do
    areas+=($((X + figures[i])) $((Y + figures[i + 1])) 56 14 "${figures[i + 2]}")
  done
  wrong=$(python3 "$here/pixels.py" figures "$SHOT" "${areas[@]}") || { wrong="the picture could not be read"; return 1; }
  [[ $wrong =~ ^area\ ([0-9]+) ]] && wrong+=" (area ${BASH_REMATCH[1]}: ${figure_names[BASH_REMATCH[1] - 1]})"
  [ "$wrong" = ok ]
}
# The terrain information tells the same at every start: its legend (terTitle.bmp) at (2, 54) of
# its canvas and the table (terList.bmp) from its left edge in the list's client area, both
# exactly as the pictures the editor is built with have them.
art="$(dirname "$build")/art"
legend=$(identify -format %wx%h "$art/e_tertitle.bmp") && [ -s "$art/e_terlist.bmp" ] ||
  fail "no pictures of the terrain information in $art"
# How many pixels of area $2 (WxH+X+Y) of picture $1 differ from those of the same size at the
# top-left corner of picture $3.
differing() {
  convert "$1" -crop "$2" +repage "$lane/shown.png" && convert "$3" -crop "${2%%+*}+0+0" +repage "$lane/drawn.png" &&
    compare -metric AE "$lane/shown.png" "$lane/drawn.png" null: 2>&1 || [ $? = 1 ]
}
terrain_information_shown() {
  local lx ly lw lh d
  read -r lx ly lw lh <<<"$(e2e_ctl client TerrainListWinClass | tr -d '\r')"
  [ -n "$lh" ] || { wrong="the terrain list has no client area"; return 1; }
  d=$(differing "$SHOT" "$legend+$((X + 2))+$((Y + 54))" "$art/e_tertitle.bmp")
  [ "$d" = 0 ] || { wrong="$d pixels of the legend differ from its picture"; return 1; }
  d=$(differing "$SHOT" "${lw}x$lh+$lx+$ly" "$art/e_terlist.bmp")
  [ "$d" = 0 ] || { wrong="$d pixels of the table differ from its picture"; return 1; }
}
info_window 43 AllSiteNum site-counts site_counts_shown
note "the site counts show the map's $all_count sites and their income of $all_income"
info_window 63 TerInfoWinClass terrain-information terrain_information_shown
note "the terrain information shows its legend and its table"

# ---- The nations, through the map settings dialog: BLUE a person, RED the computer ----
e2e_ctl command $main 40009
e2e_wait_dialog "マップ設定" 30 || fail "no map settings dialog"
d="#32770"
e2e_ctl settext $d 1029 "手作りの島"
e2e_ctl press $d 1013
e2e_ctl settext $d 1011 "アオバ国"
e2e_ctl settext $d 1027 "8000"
e2e_ctl select $d 1010 4
e2e_ctl select $d 1026 1
sleep 0.3
e2e_ctl press $d 1014
e2e_ctl settext $d 1011 "アカネ国"
e2e_ctl settext $d 1027 "8000"
e2e_ctl select $d 1010 4
numbered_shot "map-settings"
e2e_ctl click $d 1031
e2e_ctl gone "#32770" 20 || fail "the map settings dialog stayed open"
saved
has "map \"手作りの島\""
has "nation 1 controller 2 funds 8000 type 4 alliance 1 name \"アオバ国\""
has "nation 2 controller 3 funds 8000 type 4 alliance 2 name \"アカネ国\""
note "the nations"

# ---- The map check finds nothing; 生成して保存 writes the map into the game's map folder ----
e2e_ctl command $main 40010
e2e_wait_dialog "マップチェック" 30 || fail "no map check dialog"
checked=$(text "#32770" 1048)
numbered_shot "map-check"
[ "$checked" = "エラーは発見されませんでした。" ] || fail "the map check says: $checked"
e2e_ctl click "#32770" 1
e2e_ctl gone "#32770" 20 || fail "the map check stayed open"
e2e_ctl command $main 40032
e2e_wait_dialog "名前を付けて保存" 30 || fail "no Save dialog after the map check"
# The dialog opens where the game's Open looks for maps: the name alone lands in map\.
e2e_set_text "#32770" 1148 'e2emap.ozm' || fail "the Save dialog did not take the name e2emap.ozm"
e2e_ctl click "#32770" 1
e2e_wait_until '[ "$(stat -c %s map/e2emap.ozm 2>/dev/null)" = 42270 ]' 20 ||
  fail "map/e2emap.ozm was not written whole ($(stat -c %s map/e2emap.ozm 2>/dev/null || echo none) bytes)"
map=$(report map/e2emap.ozm) || fail "the game's loader refused map/e2emap.ozm"
has "nation 2 controller 3 funds 8000"
has " kind 10 owner 1 at 9,18 "
numbered_shot "generated"
e2e_ctl command $main 40006
e2e_wait_dialog "Orvanta マップエディタ" 30 || fail "no question at exit"
e2e_ctl click "#32770" 6
e2e_wait_exit "$E2E_PID" 60 || fail "the editor did not end (status $?)"
note "the editor wrote the map"

# ---- The game: File → New on the map, conditions confirmed, auto-play to the end ----
e2e_step "the game on the editor's map"
e2e_start_game
e2e_new_game e2emap.ozm 4
e2e_wait_until 'e2e_at_phase 1 5 && e2e_ctl shown ZrToolWinClass 2>/dev/null' 60 || fail "the game did not wait in BLUE's phase: $(e2e_game)"
e2e_ctl wait "手作りの島 - 新規ゲーム" 5 || fail "the game's map window is not the editor's map"
[ "$(e2e_field "$(e2e_game)" limit)" = 4 ] || fail "the game's turn limit is not 4: $(e2e_game)"
numbered_shot "game-start"
note "the game started on the editor's map"
e2e_play_to_end 300
numbered_shot "game-end"
# 終了: no game is open, so nothing asks.
e2e_ctl command ZrMainFrameWinClass 2008
e2e_wait_exit "$E2E_PID" 60 || fail "the game did not end (status $?)"
echo "editor_new_map: ok (the game ended $E2E_END_HOW, $((SECONDS - began)) s)"
