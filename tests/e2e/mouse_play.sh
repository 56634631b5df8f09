#!/usr/bin/env bash
# A game played with the mouse alone, as a person plays it, in one start of the real program:
# the small bundled map with both nations played at this machine (RED is switched to a person
# in the conditions dialog), four turns of BLUE and three of RED. Every click lands where the
# program's own geometry puts the thing clicked: hexes from the view's origin and zoom (tavctl
# hex), buttons and list rows from their windows (tavctl rect, itemrect), menus from the popup's
# client area and the item height; nothing is clicked at a fixed screen position. Every step is
# checked in the program's state (tavctl game, party, nation, site, label: the game's state
# query), and at the end in the saved game read by the native loader (tavdatagen --show-forces).
#   start   the opening ended by clicks on it; a new game. New, and at the end Save As and
#           Exit, are the main frame's menu commands sent by the driver: the menu bar is the one
#           thing not clicked.
#   turn 1  BLUE: the wide view; the production dialog of the army base (three light tanks, each
#           chosen by its row) and of the naval base (a transport plane); the tool panel opens and
#           closes every information window; the weapon details page. RED: an attack aircraft.
#   turn 2  BLUE: the unit popup of the army base (a choice selects that tank, its range drawn),
#           a move confirmed on its destination; a second tank boards the plane in the air base
#           through the command window and the boarding dialog; a popup dismissed.
#           RED: the aircraft flies next to the tank and attacks it: the battle forecast, the
#           result panel, whose loss marks are the strengths lost.
#   turn 3  BLUE: labels dragged from the label table onto the tank and onto the aircraft, a
#           second one onto the aircraft refused with its message; the tank clicked on the map
#           (selected, range drawn) and stowed in the army base; the boarded tank unloaded from
#           the plane's submenu. RED passes.
#   turn 4  BLUE: the replenishment dialog of the stowed tank answered by click; the game saved
#           and read back natively.
# A failing step names itself and photographs the screen; screenshots of the steps stay in
# build/e2e/mouse_play.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin mouse_play "$@"
e2e_program_folder program
# The short battle result panel instead of the animation. The tool panel and the HQ overview
# beside the main frame (800 x 600 at the screen's top-left), the label table and the weapon
# encyclopaedia in the main frame below the map view, so that none of them covers a hex.
sed -i -e 's/^RealFightStatus=[0-9]*/RealFightStatus=1/' ovwin.ini
printf 'ToolPoint=820,40,1\r\nHqPoint=820,280,0\r\nLabelPoint=0,405,0\r\nWeaponPoint=0,405,0\r\n' >>ovwin.ini
e2e_start tavrin.exe
# One window driver answers all of the script's questions (tavctl serve): a command is a line
# of arguments separated by 0x1F, its answer ends with a line "@@ <status>".
pipes=$(mktemp -d)
mkfifo "$pipes/in" "$pipes/out"
env LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all "$WINE" "$build/tavctl.exe" serve <"$pipes/in" >"$pipes/out" 2>"$lane/tavctl.log" &
driver=$!
exec 7>"$pipes/in" 8<"$pipes/out"
e2e_on_exit 'exec 7>&- 8<&-; kill $driver 2>/dev/null; rm -rf "$pipes"'
begin() { e2e_step "$1"; }

# ---- Asking the program ----
# A window driver command (see tools/wintools/tavctl_win32.cpp); its output in UTF-8 and its
# exit status.
# The whole answer is read before any of it is passed on, so that a reader that stops early
# never leaves the rest of it to the next question.
ctl() {
  local line out="" status=1 IFS=$'\x1f'
  printf '%s\n' "$*" >&7
  while IFS= read -r line <&8; do
    line=${line%$'\r'}
    if [[ $line == "@@ "* ]]; then
      status=${line#@@ }
      break
    fi
    out+="$line"$'\n'
  done
  [ -z "$out" ] || printf '%s' "$out" | iconv -f CP932 -t UTF-8 || true
  return "$status"
}
# The text of a control (or of the window with no id).
text() { ctl gettext "$@"; }
# The driver's last complaint.
complaint() { tail -n 1 "$lane/tavctl.log" | tr -d '\r'; }
# Field $2 of a "name value name value ..." line $1.
field() { awk -v k="$2" '{ for (i = 1; i < NF; i++) if ($i == k) { print $(i + 1); exit } }' <<<"$1"; }
game() { ctl game; }
party() { ctl party "$1"; }
funds() { field "$(ctl nation "$1")" funds; }
# The site on hex ($1, $2).
site_at() { field "$(ctl cell "$1" "$2")" site; }
order_state() { field "$(game)" order; }
wait_until() { e2e_wait_until "$@"; }
# The game stands at nation $1, phase $2 and no dialog of play is open.
at_phase() {
  local g
  g=$(game) || return 1
  [ "$(field "$g" nation)" = "$1" ] && [ "$(field "$g" phase)" = "$2" ] || return 1
  g=$(ctl list)
  ! LC_ALL=C grep -a -q ' #32770 .* visible$' <<<"$g"
}

# ---- Clicking what the program shows ----
# A click is X input, which the program may take in after a question of the window driver that
# came later: what a click did is waited for in the program's state, never read once after it.
# The rest after a click is no such wait: it leaves the program a moment before the next click,
# which may go to a window the first one opened.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.15
  xdotool click 1
  sleep 0.3
}
# The middle of window $1's control $2 (or of the window itself).
click_control() {
  local r x y w h
  r=$(ctl rect "$@") || fail "no control $2 in $1"
  read -r x y w h <<<"$r"
  click_at $((x + w / 2)) $((y + h / 2))
}
# The middle of map hex ($1, $2), where the view shows it uncovered.
hex_point() {
  ctl hex "$1" "$2" || fail "hex $1,$2 cannot be clicked: $(complaint)"
}
click_hex() {
  local x y
  read -r x y <<<"$(hex_point "$1" "$2")"
  click_at "$x" "$y"
}
# Row $3 of list $2 in window $1; a fourth argument 2 clicks twice.
click_item() {
  local r x y w h
  r=$(ctl itemrect "$1" "$2" "$3") || fail "no row $3 in list $2 of $1"
  read -r x y w h <<<"$r"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  sleep 0.15
  xdotool click --repeat "${4:-1}" --delay 80 1
  sleep 0.3
}
# The row of list $2 in window $1 whose first field is $3; -1 when none.
item_index() {
  ctl items "$1" "$2" |
    awk -F'\t' -v want="$3" '{ name = $1; gsub(/^ +| +$/, "", name); if (name == want) { print NR - 1; found = 1; exit } }
      END { if (!found) print -1 }'
}
# Item $1 (from 0) of the popup menu on top: the owner-drawn items are 20 pixels high, from the
# top of the menu's client area (a few pixels of margin come first).
click_menu_item() {
  local r x y w h
  r=$(ctl popups)
  r=${r%%$'\n'*}
  [ -n "$r" ] || fail "no popup menu"
  read -r x y w h <<<"$r"
  click_at $((x + w / 2)) $((y + 20 * $1 + 12))
}
# The tool panel's button $1.
tool() { click_control ZrToolWinClass "$1"; }
# The end button, where it ends a nation's last phase: the next person's turn opens with the
# market notice, and the game's count of the notices shown is read before it.
end_turn() {
  e2e_notices_before game
  tool 3113
}
# The visible dialog titled $1 appears within $2 seconds.
wait_dialog() { wait_until "ctl shown '#dialog:$1'" "$2" || fail "no dialog \"$1\""; }

# ---- Pictures ----
# The pixel work on screenshots: tests/e2e/pixels.py.
pixels() { python3 "$here/pixels.py" "$@"; }
# The box of map hex ($1, $2) on the screen: x y w h (the range marks draw the hexes' edges).
hexw=32
hex_box() {
  local x y
  read -r x y <<<"$(hex_point "$1" "$2")"
  echo "$((x - hexw / 2)) $((y - hexw / 2)) $hexw $hexw"
}

# ---- The program starts; a new game on the small map ----
begin "the opening"
ctl wait ZrMainFrameWinClass 60 || fail "main frame did not appear"
# A click on the opening's movie closes it, a click on its pictures ends the opening. What each
# click did is read from the program's own state (how the movie ended, whether the opening
# still runs): on a loaded machine the movie may end by itself before the click is taken, and
# the next click then ends the opening. Half a minute for a click is loose for a loaded
# machine: the wait ends only when the click is never taken.
ctl wait "$E2E_OPENING" 30 || fail "no opening"
wait_until 'ctl opening >/dev/null' 30 || fail "the opening does not say its state"
clicks=0
while opening=$(ctl opening); do
  [ "$clicks" -lt 4 ] || fail "four clicks did not end the opening: $opening"
  r=$(ctl client "$E2E_OPENING") || break
  read -r ox oy ow oh <<<"$r"
  click_at $((ox + ow / 2)) $((oy + oh / 2))
  clicks=$((clicks + 1))
  wait_until '! now=$(ctl opening) || [ "$(field "$now" ended)" != "$(field "$opening" ended)" ]' 30 ||
    fail "click $clicks left the opening as it was: $now"
done
[ "$clicks" -ge 1 ] || fail "the opening ended before any click: $opening"
ctl gone "$E2E_OPENING" 30 || fail "the opening's window stayed after the opening ended"
note "$clicks clicks ended the opening (its last word: $now)"
sleep 2

begin "new game"
ctl command ZrMainFrameWinClass 2002
wait_dialog "開く" 30
sleep 1
ctl settext "#dialog:開く" 1148 "small.ozm"
click_control "#dialog:開く" 1
wait_dialog "条件設定" 30
sleep 1
[ "$(text '#dialog:条件設定' 3001)" = "小島の決戦" ] || fail "the conditions show \"$(text '#dialog:条件設定' 3001)\""

begin "RED played by a person"
click_control "#dialog:条件設定" 3024
wait_until "ctl itemrect '#dialog:条件設定' 3024 0 >/dev/null" 5 || fail "the controller list did not drop down"
items=$(ctl items '#dialog:条件設定' 3024)
[ "${items%%$'\n'*}" = "人間" ] ||
  fail "the controller list does not start with a person"
click_item "#dialog:条件設定" 3024 0
wait_until 'red=$(text "#dialog:条件設定" 3024); [ "$red" = "人間" ]' 20 || fail "RED is played by \"$red\""
shot "conditions"
click_control "#dialog:条件設定" 1
wait_until "at_phase 1 5" 60 || fail "the game did not start in BLUE's production phase"
[ "$(field "$(ctl nation 2)" controller)" = 2 ] || fail "RED is not a person's: $(ctl nation 2)"
wait_until "ctl shown ZrToolWinClass" 30 || fail "no tool panel"
sleep 1

# The index of weapon $1 in the catalogue source.
weapon_index() { awk -F'\t' -v want="$1" '$2 == want { print $1; exit }' "$here/../../data/weapons.tsv"; }
# Field $4 (from 1) of row $3 of list $2 in window $1, blanks trimmed.
item_field() {
  ctl items "$1" "$2" | sed -n "$(($3 + 1))p" |
    awk -F'\t' -v f="$4" '{ v = $f; gsub(/^ +| +$/, "", v); print v }'
}
stored() { field "$(ctl site "$1")" stored | tr ',' ' ' | sed 's/^-$//'; }
count_words() { wc -w <<<"$1" | tr -d ' '; }

# Produces the weapons named $3... in the site on hex ($1, $2) through its production dialog:
# each chosen by a click on its row and added, the funds shown falling by the row's cost; then
# OK. The nation's funds are what the dialog showed last, the site stores the new parties of
# those weapons at full strength, and PRODUCED holds their indices.
produce() {
  local x=$1 y=$2 nation site before start shown now row cost name p D='#dialog:生　産'
  shift 2
  nation=$(field "$(game)" nation)
  site=$(site_at "$x" "$y")
  before=$(stored "$site")
  start=$(funds "$nation")
  click_hex "$x" "$y"
  wait_dialog "生　産" 10
  sleep 0.5
  shown=$(text "$D" 21057)
  [ "$shown" = "$start" ] || fail "the dialog shows funds $shown, the nation has $start"
  for name in "$@"; do
    row=$(item_index "$D" 24005 "$name")
    [ "$row" -ge 0 ] || fail "$name is not offered"
    cost=$(item_field "$D" 24005 "$row" 2)
    click_item "$D" 24005 "$row"
    click_control "$D" 20011
    wait_until 'now=$(text "$D" 21057); [ "$now" != "$shown" ]' 20 || fail "adding $name left the funds shown at $now"
    [ $((shown - now)) = "$cost" ] || fail "adding $name took $((shown - now)) from the funds, its row shows $cost"
    shown=$now
  done
  shot "production-$x-$y"
  click_control "$D" 20001
  wait_until "! ctl shown '$D'" 10 || fail "OK did not close the production dialog"
  [ "$(funds "$nation")" = "$shown" ] || fail "the nation's funds are $(funds "$nation"), the dialog showed $shown"
  PRODUCED=()
  for p in $(stored "$site"); do
    [[ " $before " == *" $p "* ]] || PRODUCED+=("$p")
  done
  [ "${#PRODUCED[@]}" = $# ] || fail "the site stores $(stored "$site") (before: $before), not $# new parties"
  local i=0
  for name in "$@"; do
    p=$(party "${PRODUCED[$i]}")
    [ "$(field "$p" weapon)" = "$(weapon_index "$name")" ] && [ "$(field "$p" strength)" = 10 ] &&
      [ "$(field "$p" x)" = "$x" ] && [ "$(field "$p" y)" = "$y" ] || fail "party ${PRODUCED[$i]} is not a new $name here: $p"
    (( $(field "$p" flags) & 0x10 )) || fail "party ${PRODUCED[$i]} is not stored: $p"
    i=$((i + 1))
  done
  note "produced ${PRODUCED[*]} in site $site; funds $shown"
}

# ---- Turn 1, BLUE ----
begin "the wide view"
tool 3108
wait_until '[ "$(field "$(game)" hexwidth)" = 16 ]' 10 || fail "the wide view button did not show 16-pixel hexes: $(game)"
hexw=16
sleep 1
shot "wide-view"

begin "production of three light tanks in the army base"
tank="ルスエ１４型"
produce 19 26 "$tank" "$tank" "$tank"
tanks=("${PRODUCED[@]}")
begin "production of a transport plane in the air base"
plane_name="レハエ２４型"
produce 15 26 "$plane_name"
plane=${PRODUCED[0]}
army_site=$(site_at 19 26)

# ---- The tool panel's buttons open and close each information window ----
begin "the tool panel's windows"
for pair in 3102:ZrPartyWinClass 3103:ZrLabelWinClass 3104:ZrNationWinClass 3105:ZrProgressWinClass \
  3106:ZrHQWinClass 3109:ZrPartyInfoWinClass 3110:ZrTerrainInfoWinClass 3111:ZrWeaponWinClass \
  3112:ZrTerrainWinClass; do
  id=${pair%%:*}
  class=${pair#*:}
  ctl shown "$class" && fail "$class is open before its button is pressed"
  tool "$id"
  wait_until "ctl shown $class" 10 || fail "button $id did not open $class"
  shot "window-$id"
  tool "$id"
  wait_until "! ctl shown $class" 10 || fail "button $id did not close $class"
done

# ---- The weapon details page shows the weapon's values and picture ----
# The pages of two fighters of two makers, the encyclopaedia's first and fourth rows (a double
# click on each): every value box holds text, and a box differs between the two pages exactly
# when the two weapons' values differ (the catalogue gives them the same vision, movement type,
# attacks and fuel, different prices, names and speeds); the picture frame shows a picture of
# many colours, each maker's own.
begin "the weapon details page"
tool 3111
wait_until "ctl shown ZrWeaponWinClass" 10 || fail "no weapon encyclopaedia"
sleep 1
# name, x, y, w, h, and whether the two weapons' values are equal there.
boxes=("price 321 44 135 14 0" "name 264 84 100 16 0" "vision 446 84 20 16 1" "movement 120 104 100 14 1"
  "attacks 288 104 17 14 1" "speed 352 104 33 14 0" "fuel 422 104 35 14 1")
# The picture frame.
frame_box="30 22 259 56"
# The page of row $1, photographed as picture $2 once it is drawn (a moment after it opens): its
# value boxes and picture frame look the same in two pictures in a row, the frame not of one
# colour; for at most 20 s. DX, DY: the page's client area on the screen.
details_page() {  # row, picture name
  local area name page=$2 areas=() box x y w h looks="" looked=""
  name=$(ctl items ZrWeaponWinClass 24006 |
    awk -F'\t' -v row="$1" 'NR == row + 1 { v = $3; gsub(/ +$/, "", v); print v }')
  [ "$(weapon_index "$name")" = "$1" ] || fail "row $1 of the encyclopaedia lists \"$name\""
  click_item ZrWeaponWinClass 24006 "$1" 2
  wait_dialog "兵器詳細情報" 10
  area=$(ctl client "#dialog:兵器詳細情報")
  read -r DX DY _ _ <<<"$area"
  for box in "${boxes[@]}" "frame $frame_box 0"; do
    read -r _ x y w h _ <<<"$box"
    areas+=($((DX + x)) $((DY + y)) "$w" "$h")
  done
  wait_until 'looked=$looks; shot "$page"; looks=$(pixels areas "$SHOT" "${areas[@]}" -- colours "$SHOT" "${areas[@]: -4}" | paste -s -d " ")
    [ "$looks" = "$looked" ] && [ "${looks##* }" -gt 1 ]' 20 ||
    fail "the details page of row $1 was not drawn within 20 s: in its last two pictures it $([ "$looks" = "$looked" ] && echo "stood still" || echo "still changed"), and colours in its picture frame: ${looks##* }"
  click_control "#dialog:兵器詳細情報" 20001
  wait_until "! ctl shown '#dialog:兵器詳細情報'" 10 || fail "OK did not close the details page"
}
details_page 0 details-first
ax=$DX ay=$DY
details_page 3 details-second
bx=$DX by=$DY
first_areas=() second_areas=()
for box in "${boxes[@]}"; do
  read -r name x y w h same <<<"$box"
  first_areas+=($((ax + x)) $((ay + y)) "$w" "$h")
  second_areas+=($((bx + x)) $((by + y)) "$w" "$h")
done
# The picture frame: a picture of many colours, not the same on both pages.
read -r px py pw ph <<<"$frame_box"
first_areas+=($((ax + px)) $((ay + py)) "$pw" "$ph")
second_areas+=($((bx + px)) $((by + py)) "$pw" "$ph")
page1="$lane/details-first.png" page2="$lane/details-second.png"
mapfile -t answers < <(pixels areas "$page1" "${first_areas[@]}" -- areas "$page2" "${second_areas[@]}" -- \
  dark "$page1" "${first_areas[@]}" -- colours "$page1" "${first_areas[@]: -4}")
n=$((${#boxes[@]} + 1))
[ "${#answers[@]}" = $((3 * n + 1)) ] || fail "the details pages' pictures could not be read"
first=("${answers[@]:0:n}") second=("${answers[@]:n:n}") dark=("${answers[@]:2*n:n}")
[ "${answers[3 * n]}" -ge 16 ] || fail "the details page's picture frame shows ${answers[3 * n]} colours"
[ "${first[n - 1]}" != "${second[n - 1]}" ] || fail "both weapons' pages show the same picture"
for i in "${!boxes[@]}"; do
  read -r name x y w h same <<<"${boxes[$i]}"
  [ "${dark[$i]}" -gt 3 ] || fail "the details page shows no $name"
  if [ "$same" = 1 ]; then
    [ "${first[$i]}" = "${second[$i]}" ] || fail "the $name box differs though both weapons have the same $name"
  else
    [ "${first[$i]}" != "${second[$i]}" ] || fail "the $name box is the same for both weapons"
  fi
done
tool 3111
wait_until "! ctl shown ZrWeaponWinClass" 10 || fail "the encyclopaedia did not close"

begin "BLUE ends its turn"
tool 3113
wait_until "at_phase 2 5" 60 || fail "RED's production phase did not come: $(game)"
sleep 1

# ---- Turn 1, RED ----
begin "RED's production: an attack aircraft"
aircraft_name="リナス２４型"
produce 32 19 "$aircraft_name"
aircraft=${PRODUCED[0]}
end_turn

# ---- The market notice opens each person's turn from the second on ----
# Answered (e2e_market_notice) with its OK button, clicked while it is up, a moment after it is
# shown as every dialog's button here; 1 when it is not up.
answer_notice() {
  local r x y w h
  ctl shown "#dialog:相　場" || return 1
  sleep 0.5
  r=$(ctl rect "#dialog:相　場" 20001) || return 1
  read -r x y w h <<<"$r"
  click_at $((x + w / 2)) $((y + h / 2))
}
# The notice, then the action phase of nation $1.
market_notice() {
  e2e_market_notice 60 answer_notice game
  wait_until "at_phase $1 4" 60 || fail "nation $1's action phase did not come: $(game)"
  sleep 1
}

# ---- Turn 2, BLUE ----
begin "turn 2: BLUE"
market_notice 1
[ "$(field "$(game)" turn)" = 2 ] || fail "not turn 2: $(game)"

# A click on the army base: its popup lists the three tanks; the first is chosen.
begin "the army base's popup: a choice selects that tank"
shot before-choice
before=$SHOT
click_hex 19 26
wait_until '[ -n "$(ctl popups)" ]' 10 || fail "no popup menu for the army base"
sleep 0.5
shot "popup"
click_menu_item 0
wait_until '[ "$(field "$(game)" state)" = 1 ]' 10 || fail "the choice selected nothing: $(game)"
g=$(game)
[ "$(field "$g" party)" = "${tanks[0]}" ] && [ "$(field "$g" selectedunit)" = "${tanks[0]}" ] ||
  fail "the first item did not select tank ${tanks[0]}: $g"
[ -z "$(ctl popups)" ] || fail "the popup menu is still shown"
# Its movement range is drawn: the hexes it reaches change on the screen, the others do not. It
# is drawn a moment after the selection: the screen is photographed until the reachable hex
# looks other than before, for at most 20 s, and that picture is checked.
range_drawn() {  # the picture before, the name of the picture after, reachable hex, unreachable hex
  [ "$(ctl reach $3)" = 1 ] || fail "hex $3 is not in the range"
  [ "$(ctl reach $4)" = 0 ] || fail "hex $4 is in the range"
  local boxes d was=$1 picture=$2
  boxes="$(hex_box $3) $(hex_box $4)"
  if ! wait_until 'shot "$picture"; mapfile -t d < <(pixels areas "$was" $boxes -- areas "$SHOT" $boxes); [ "${#d[@]}" = 4 ] && [ "${d[0]}" != "${d[2]}" ]' 20; then
    [ "${#d[@]}" = 4 ] || fail "the pictures of the range could not be read"
    fail "the range hex $3 looks as before"
  fi
  [ "${d[1]}" = "${d[3]}" ] || fail "hex $4 outside the range changed"
}
range_drawn "$before" choice "21 25" "30 25"

# A click on a hex inside the range walks the tank there; a click on it again confirms.
begin "a move confirmed on its destination"
tank_a=${tanks[0]}
fuel0=$(field "$(party "$tank_a")" fuel)
dest_a="23 24"
[ "$(ctl reach $dest_a)" = 1 ] || fail "$dest_a is out of the tank's range"
click_hex $dest_a
wait_until '[ "$(field "$(game)" state)" = 2 ]' 15 || fail "the tank did not walk to $dest_a: $(game)"
shot "moved"
click_hex $dest_a
wait_until '[ "$(field "$(game)" state)" = 0 ]' 10 || fail "the click on the destination did not confirm: $(game)"
p=$(party "$tank_a")
[ "$(field "$p" x) $(field "$p" y)" = "$dest_a" ] || fail "the tank stands at $(field "$p" x),$(field "$p" y): $p"
(( $(field "$p" flags) & 0x01 )) || fail "the tank has not spent its move: $p"
(( $(field "$p" flags) & 0x30 )) && fail "the tank is still stored: $p"
[ "$(field "$p" fuel)" -lt "$fuel0" ] || fail "the move used no fuel: $p"
[ "$(field "$(ctl cell $dest_a)" party)" = "$tank_a" ] || fail "the map does not show the tank at $dest_a"
[[ " $(stored "$army_site") " == *" $tank_a "* ]] && fail "the army base still stores the tank"

# The second tank drives into the air base and boards the transport plane stored there: the
# command window's load button, the boarding dialog's row of the plane, OK.
begin "a tank boards the plane in the air base"
click_hex 19 26
wait_until '[ -n "$(ctl popups)" ]' 10 || fail "no popup menu for the army base"
sleep 0.5
click_menu_item 0
tank_b=${tanks[1]}
wait_until '[ "$(field "$(game)" party)" = "$tank_b" ]' 10 || fail "the popup did not select tank $tank_b: $(game)"
[ "$(ctl reach 15 26)" = 1 ] || fail "the air base is out of the tank's range"
click_hex 15 26
wait_until '[ "$(field "$(game)" state)" = 2 ]' 15 || fail "the tank did not drive into the air base: $(game)"
wait_until "ctl shown ZrCommandWinClass" 10 || fail "no command window"
sleep 0.5
shot "command-window"
click_control ZrCommandWinClass 20045
wait_dialog "搭載／着艦" 10
sleep 0.5
rows=$(ctl items "#dialog:搭載／着艦" 24006)
row=$(awk -F'\t' -v want="$plane_name" '{ v = $2; gsub(/^ +| +$/, "", v); if (v == want) { print NR - 1; exit } }' <<<"$rows")
[ -n "$row" ] || fail "the boarding dialog does not offer the plane: $rows"
click_item "#dialog:搭載／着艦" 24006 "$row"
shot "boarding"
click_control "#dialog:搭載／着艦" 20001
wait_until '[ "$(field "$(game)" state)" = 0 ]' 10 || fail "the boarding did not complete: $(game)"
p=$(party "$tank_b")
(( $(field "$p" flags) & 0x08 )) && [ "$(field "$p" carrier)" = "$plane" ] || fail "tank $tank_b is not aboard plane $plane: $p"
s=$(party "$plane")
[ "$(field "$s" cargo)" = 1 ] && [[ "$s" == *"cargo 1 $tank_b "* ]] || fail "the plane does not carry the tank: $s"

# The air base's popup (the plane with the tank in its submenu) dismissed without a choice.
begin "a popup dismissed"
click_hex 15 26
wait_until '[ -n "$(ctl popups)" ]' 10 || fail "no popup menu for the air base"
sleep 0.5
# A click beside the menu, on the main frame's empty MDI area below and right of the map view
# (the frame's client area's bottom-right corner).
read -r fx fy fw fh <<<"$(ctl client ZrMainFrameWinClass)"
click_at $((fx + fw - 40)) $((fy + fh - 30))
wait_until '[ -z "$(ctl popups)" ]' 10 || fail "the popup menu stayed"
[ "$(field "$(game)" state)" = 0 ] || fail "the dismissed popup selected something: $(game)"

begin "BLUE ends its turn"
tool 3113
wait_until "at_phase 1 5" 30 || fail "BLUE's production phase did not come: $(game)"
end_turn

# ---- Turn 2, RED: the aircraft attacks the tank ----
begin "turn 2: RED"
market_notice 2
click_hex 32 19
wait_until '[ "$(field "$(game)" state)" = 1 ]' 10 || fail "the air base's one aircraft was not selected: $(game)"
[ "$(field "$(game)" party)" = "$aircraft" ] || fail "not the aircraft: $(game)"
begin "the attack: forecast, battle, result"
attack_from="24 24"
[ "$(ctl reach $attack_from)" = 1 ] || fail "the aircraft cannot reach $attack_from"
click_hex $attack_from
wait_until '[ "$(field "$(game)" state)" = 2 ]' 15 || fail "the aircraft did not fly to $attack_from: $(game)"
wait_until "ctl shown ZrCommandWinClass" 10 || fail "no command window"
sleep 0.5
click_control ZrCommandWinClass 20041
wait_until '[ "$(field "$(game)" mode)" = 1 ]' 10 || fail "the battle button chose no battle: $(game)"
sleep 0.5
shot "battle-mode"
strength_a=$(field "$(party "$tank_a")" strength)
strength_air=$(field "$(party "$aircraft")" strength)
click_hex $dest_a
wait_dialog "戦闘予測" 10
sleep 0.5
shot "forecast"
# The result panel plays its losses and closes by itself. The loss marks it showed: the most, on
# each side's strength row (ten cells of 33 x 23 from the strength box's corner, the 16 x 16 icon
# and its mark at (8, 3) in a cell), looked at on the screen again and again by one process
# (pixels watchmarks, started and ready before the click) until the panel goes: it shows its last
# marks for two seconds, which a screenshot program started for each picture can miss on a loaded
# machine. A cell counts as marked when the mark's red ink is there (its rim takes the colour of
# the canvas's last colour-table entry, which is not the picture's). The look with the most marks
# stays as result-marks.png.
marks="$lane/result-marks.txt"
mkfifo "$lane/result-marks.in"
python3 "$here/pixels.py" watchmarks "$(dirname "$build")/art/batten1.bmp" 90 "$lane/result-marks.png" \
  <"$lane/result-marks.in" >"$marks" 2>&1 &
watcher=$!  # the Python process itself, which the signal ends
exec {to_watcher}>"$lane/result-marks.in"
wait_until 'grep -qx ready "$marks"' 30 || fail "the panel's watcher did not start: $(cat "$marks")"
click_control "#dialog:戦闘予測" 20001
wait_until "ctl shown '#dialog:戦闘結果'" 10 || fail "no battle result panel"
panel=$(ctl client "#dialog:戦闘結果") || fail "the result panel closed before it could be found"
read -r panel_left panel_top _ _ <<<"$panel"
echo "$panel_left $panel_top" >&"$to_watcher"
shot result
wait_until "! ctl shown '#dialog:戦闘結果'" 60 || fail "the result panel did not close by itself"
kill -TERM "$watcher" 2>/dev/null
wait "$watcher" || fail "the result panel could not be looked at: $(cat "$marks")"
exec {to_watcher}>&-
read -r lost_air lost_a looks < <(tail -n 1 "$marks")
note "the result panel, looked at $looks times, marked $lost_air lost on the aircraft, $lost_a on the tank"
wait_until '[ "$(field "$(game)" state)" = 0 ]' 10 || fail "the battle did not complete the order: $(game)"
[ "$lost_a" -gt 0 ] || fail "the result panel marks no loss of the tank"
p=$(party "$tank_a")
[ "$(field "$p" strength)" = $((strength_a - lost_a)) ] || fail "the tank's strength is $(field "$p" strength), not $strength_a - $lost_a: $p"
p=$(party "$aircraft")
[ "$(field "$p" strength)" = $((strength_air - lost_air)) ] || fail "the aircraft's strength is $(field "$p" strength), not $strength_air - $lost_air: $p"
[ "$(field "$p" x) $(field "$p" y)" = "$attack_from" ] || fail "the aircraft is not at $attack_from: $p"

begin "RED ends its turn"
tool 3113
wait_until "at_phase 2 5" 30 || fail "RED's production phase did not come: $(game)"
end_turn

# ---- Turn 3, BLUE ----
begin "turn 3: BLUE"
market_notice 1

# Labels dragged from the label table onto the map. A press on label n's box (on a coloured
# pixel of it: white ones start no drag), a drag to the hex, a release there. The points to
# press on come from one picture of the table, taken before the drags (the table stays put), once
# it shows something to press on in every box: it is drawn a moment after it opens.
label_box=("" "28 8" "278 8" "28 98" "278 98")
label_points() {  # labels 1 to $1
  local cx cy lx ly n requests=() shotfile
  read -r cx cy _ _ <<<"$(ctl client ZrLabelWinClass)"
  shot label-table
  shotfile=$SHOT
  # The first pixel on each box's diagonal that is not white.
  for n in $(seq 1 "$1"); do
    read -r lx ly <<<"${label_box[$n]}"
    requests+=(first "$shotfile" $((cx + lx + 2)) $((cy + ly)) 5 1 30 --)
  done
  mapfile -t LABEL_POINT < <(pixels "${requests[@]}")
  [ "${#LABEL_POINT[@]}" = "$1" ] || fail "the label table's picture could not be read"
  LABEL_POINT=("" "${LABEL_POINT[@]}")
}
# The points of labels 1 to $1, photographed until none of them is "-", for at most 20 s.
wait_label_points() {
  local wanted=$1
  wait_until 'label_points "$wanted"; [[ " ${LABEL_POINT[*]:1} " != *" - "* ]]' 20
}
drag_label() {  # label number, hex x, hex y
  local tx ty px py
  [ "${LABEL_POINT[$1]}" != - ] || fail "label $1's box shows nothing to press on"
  read -r tx ty <<<"$(hex_point "$2" "$3")"
  read -r px py <<<"${LABEL_POINT[$1]}"
  xdotool mousemove "$px" "$py"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.3
  xdotool mousemove $(((px + tx) / 2)) $(((py + ty) / 2))
  sleep 0.2
  xdotool mousemove "$tx" "$ty"
  sleep 0.3
  xdotool mouseup 1
  sleep 0.8
}
begin "labels: onto the tank, onto the aircraft, and a second one onto it refused"
tool 3103
wait_until "ctl shown ZrLabelWinClass" 10 || fail "the label table did not open"
wait_label_points 3 || fail "the label table shows nothing to press on in some box: ${LABEL_POINT[*]:1}"
read -r tax tay <<<"$(field "$(party "$tank_a")" x) $(field "$(party "$tank_a")" y)"
drag_label 1 "$tax" "$tay"
wait_until 'l=$(ctl label 0); [ "$(field "$l" target)" = $((tank_a + 1)) ]' 20 || fail "label 1 is not on tank $tank_a: $l"
[[ "$(party "$tank_a")" == *"labels 0" ]] || fail "the tank does not carry label 1: $(party "$tank_a")"
read -r aax aay <<<"$attack_from"
drag_label 2 "$aax" "$aay"
wait_until 'l=$(ctl label 1); [ "$(field "$l" target)" = $((aircraft + 1)) ]' 20 || fail "label 2 is not on the aircraft $aircraft: $l"
drag_label 3 "$aax" "$aay"
wait_dialog "ラベル" 10
refusal=$(text "#dialog:ラベル" 65535)
shot "label-refused"
[ "$refusal" = "この部隊にはすでにラベルが貼ってあります。" ] || fail "the refusal says \"$refusal\""
click_control "#dialog:ラベル" 1
wait_until "! ctl shown '#dialog:ラベル'" 10 || fail "the refusal stayed open"
[ "$(field "$(ctl label 2)" target)" = 255 ] || fail "label 3 was placed: $(ctl label 2)"
tool 3103
wait_until "! ctl shown ZrLabelWinClass" 10 || fail "the label table did not close"

# The tank clicked where it stands: selected, its range drawn.
begin "the tank clicked on the map"
shot before-tank
before=$SHOT
click_hex "$tax" "$tay"
wait_until '[ "$(field "$(game)" state)" = 1 ]' 10 || fail "the click selected nothing: $(game)"
g=$(game)
[ "$(field "$g" party)" = "$tank_a" ] && [ "$(field "$g" selectedunit)" = "$tank_a" ] || fail "the click did not select tank $tank_a: $g"
range_drawn "$before" tank-selected "$((tax - 1)) $tay" "30 25"

# It drives back into the army base and is stowed there with the command window's button.
begin "the tank stowed in the army base"
[ "$(ctl reach 19 26)" = 1 ] || fail "the army base is out of the tank's range"
click_hex 19 26
wait_until '[ "$(field "$(game)" state)" = 2 ]' 15 || fail "the tank did not drive into the army base: $(game)"
wait_until "ctl shown ZrCommandWinClass" 10 || fail "no command window"
sleep 0.5
click_control ZrCommandWinClass 20044
wait_until '[ "$(field "$(game)" state)" = 0 ]' 10 || fail "the stow did not complete: $(game)"
p=$(party "$tank_a")
(( ($(field "$p" flags) & 0x30) == 0x30 )) || fail "the tank is not stowed in the replenishing base: $p"
[[ " $(stored "$army_site") " == *" $tank_a "* ]] || fail "the army base does not store the tank: $(ctl site "$army_site")"
[ "$(field "$(ctl cell 19 26)" party)" = 255 ] || fail "the stowed tank still stands on the map"

# The boarded tank leaves the plane: the air base's popup offers the plane as a submenu of
# itself and its cargo; the tank is chosen there, drives out and is confirmed.
begin "the tank unloaded from the plane"
click_hex 15 26
wait_until '[ -n "$(ctl popups)" ]' 10 || fail "no popup menu for the air base"
sleep 0.5
click_menu_item 0
wait_until '[ "$(ctl popups | wc -l)" -ge 2 ]' 10 || fail "the plane's submenu did not open"
sleep 0.5
shot "submenu"
click_menu_item 1
wait_until '[ "$(field "$(game)" state)" = 1 ]' 10 || fail "the submenu's tank was not selected: $(game)"
[ "$(field "$(game)" party)" = "$tank_b" ] || fail "the submenu selected another party: $(game)"
out="16 26"
[ "$(ctl reach $out)" = 1 ] || fail "the tank cannot leave for $out"
click_hex $out
wait_until '[ "$(field "$(game)" state)" = 2 ]' 15 || fail "the tank did not drive out: $(game)"
click_hex $out
wait_until '[ "$(field "$(game)" state)" = 0 ]' 10 || fail "the click on the destination did not confirm: $(game)"
p=$(party "$tank_b")
(( $(field "$p" flags) & 0x08 )) && fail "the tank is still aboard: $p"
[ "$(field "$p" carrier)" = 255 ] && [ "$(field "$p" x) $(field "$p" y)" = "$out" ] || fail "the tank is not out at $out: $p"
[ "$(field "$(party "$plane")" cargo)" = 0 ] || fail "the plane still carries cargo: $(party "$plane")"

begin "BLUE ends its turn"
tool 3113
wait_until "at_phase 1 5" 30 || fail "BLUE's production phase did not come: $(game)"
end_turn
begin "RED passes"
market_notice 2
tool 3113
wait_until "at_phase 2 5" 30 || fail "RED's production phase did not come: $(game)"
end_turn

# ---- Turn 4, BLUE: the stowed tank is replenished ----
begin "the replenishment dialog"
e2e_market_notice 60 answer_notice game
wait_dialog "補充" 60
sleep 0.5
planes=$(text "#dialog:補充" 21052)
cost=$(text "#dialog:補充" 21006 | tr -d ' ')
left=$(text "#dialog:補充" 21057 | tr -d ' ')
shot "replenishment"
read -r from to <<<"$(sed 's/→/ /' <<<"$planes")"
strength_now=$(field "$(party "$tank_a")" strength)
[ "$from" = "$strength_now" ] && [ "$to" -gt "$from" ] || fail "the dialog offers \"$planes\" for a tank of strength $strength_now"
[ $(( $(funds 1) - cost )) = "$left" ] || fail "the dialog shows $left left of $(funds 1) after a cost of $cost"
click_control "#dialog:補充" 20001
wait_until "at_phase 1 4" 60 || fail "BLUE's action phase did not come: $(game)"
[ "$(field "$(party "$tank_a")" strength)" = "$to" ] || fail "the tank's strength is $(field "$(party "$tank_a")" strength), not $to"
[ "$(funds 1)" = "$left" ] || fail "BLUE's funds are $(funds 1), the dialog showed $left"

# ---- The game saved and read back by the native loader ----
begin "the saved game"
ctl command ZrMainFrameWinClass 2005
wait_dialog "名前を付けて保存" 30
sleep 1
ctl settext "#dialog:名前を付けて保存" 1148 "mouse"
click_control "#dialog:名前を付けて保存" 1
wait_until '[ "$(stat -c %s save/mouse.ozg 2>/dev/null || echo 0)" = 64778 ]' 20 || fail "save/mouse.ozg was not written"
datagen=$(e2e_native_datagen) || fail "no native tavdatagen beside $build for the program folder $dist"
forces=$(ASAN_OPTIONS=detect_leaks=0 "$datagen" --show-forces save/mouse.ozg) || fail "the native loader refused the saved game"
for i in "${tanks[@]}" "$plane" "$aircraft"; do
  live=$(party "$i")
  grep -qxF "party $i $live" <<<"$forces" || fail "party $i is \"$live\" in the game, not so in the file: $(grep "^party $i " <<<"$forces")"
done
for n in 1 2; do
  live=$(ctl nation $n)
  grep -qxF "nation $n $live" <<<"$forces" || fail "nation $n is \"$live\" in the game, \"$(grep "^nation $n " <<<"$forces")\" in the file"
done

# ---- Quit without saving again, 保存しない clicked ----
begin "quit"
e2e_quit_without_saving click_control
echo "mouse_play: ok ($((SECONDS - began)) s)"
