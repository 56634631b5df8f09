#!/usr/bin/env bash
# The HQ overview in a real game: a new game on a bundled map opens the overview and the tool
# panel; a drag in the overview scrolls the map view to an even origin (the view redraws, and
# the frame the overview takes back from the view stands at the dragged, even column and row).
# The picture shows the map in colours. Screenshots stay in build/e2e/hq_drag.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin hq_drag "$@"
e2e_program_folder program
# The overview and the tool panel open with the game beside the main frame.
printf 'HqPoint=820,40,1\r\nToolPoint=820,260,1\r\n' >> ovwin.ini
pixels() { python3 "$here/pixels.py" "$@"; }
lparam() { echo $(( ($2 << 16) | ($1 & 0xFFFF) )); }
# The view frame in the overview's picture of the screenshot SHOT: "width height x y".
white_box() { pixels whitebox "$SHOT" "$left" "$top" 144 144; }
view_origin() { local g; g=$(e2e_game) && echo "$(e2e_field "$g" viewcolumn) $(e2e_field "$g" viewrow)"; }

e2e_start_game

# ---- A new game on the second bundled map ----
e2e_step "a new game"
e2e_new_game duel.ozm
e2e_ctl wait ZrToolWinClass 30 || fail "no tool panel: the game did not start"
e2e_ctl wait ZrHQWinClass 10 || fail "the overview did not open with the game"
# The tool panel's HQ map button closes it and opens it again in its place.
e2e_ctl click ZrToolWinClass 3106
e2e_ctl gone ZrHQWinClass 10 || fail "the HQ map button did not close the overview"
e2e_ctl click ZrToolWinClass 3106
e2e_ctl wait ZrHQWinClass 10 || fail "the HQ map button did not open the overview"
e2e_wait_until "e2e_ctl shown ZrHQWinClass" 10 || fail "the overview is not shown"

# ---- The overview's picture on the screen: 144 x 144 at its client's (3, 3) ----
e2e_step "the overview's picture"
# The window's place is read with each screenshot: the X server may show a window that has just
# been placed a moment after Win32 reports it there, so a picture taken in between sees the
# overview elsewhere. The picture counts once its frame stands at the map view's own origin.
w0=0 h0=0 x0=-1 y0=-1
framed() {
  e2e_client_area ZrHQWinClass || return 1
  left=$((X + 3))
  top=$((Y + 3))
  shot before
  read -r w0 h0 x0 y0 <<<"$(white_box)"
  [ "$x0" -ge 0 ] && [ "$(view_origin)" = "$((x0 / 3)) $((y0 / 3))" ] && [ $((x0 % 3)) = 0 ] && [ $((y0 % 3)) = 0 ]
}
e2e_wait_until framed 20 ||
  fail "no view frame at the view's origin $(view_origin) in the overview's picture (the last frame found: ${w0}x$h0 at ($x0, $y0))"
before=$SHOT
picture="144x144+$left+$top"
[ "$X" -ge 800 ] || fail "the overview is not at its saved place ($X, $Y)"
[ $((x0 % 6)) = 0 ] && [ $((y0 % 6)) = 0 ] || fail "no frame at an even origin ($x0, $y0)"
colours=$(e2e_colours "$before" "$picture")
[ "$colours" -ge 6 ] || fail "the overview's picture has $colours colours"
columns=$(( (w0 + 1) / 3 - 1 ))
rows=$(( (h0 + 3) / 3 - 1 ))
[ "$columns" -gt 4 ] && [ "$rows" -gt 4 ] || fail "no view frame in the overview (${w0}x$h0)"

# ---- Press, drag and release inside the picture (client coordinates) ----
e2e_step "the drag"
px=$((3 + 3 * (23 + columns / 2) + 1))
py=$((3 + 3 * (17 + rows / 2) + 1))
e2e_ctl post ZrHQWinClass 513 1 "$(lparam 40 40)"          # WM_LBUTTONDOWN
e2e_ctl post ZrHQWinClass 512 1 "$(lparam 80 70)"          # WM_MOUSEMOVE
e2e_ctl post ZrHQWinClass 512 1 "$(lparam "$px" "$py")"
e2e_ctl post ZrHQWinClass 514 0 "$(lparam "$px" "$py")"    # WM_LBUTTONUP
e2e_wait_until '[ "$(view_origin)" = "22 16" ]' 20 || fail "the view scrolled to $(view_origin), not (22, 16)"
# The overview takes the frame back from the map view's own origin.
e2e_ctl post ZrHQWinClass 1125 0 0                          # WM_HQSYNC
moved() { shot after; read -r w1 h1 x1 y1 <<<"$(white_box)"; [ "$x1" != "$x0" ] || [ "$y1" != "$y0" ]; }
e2e_wait_until moved 20 || fail "the overview's frame stayed at ($x0, $y0)"
after=$SHOT
column=$((x1 / 3))
row=$((y1 / 3))
[ $((x1 % 3)) = 0 ] && [ $((y1 % 3)) = 0 ] || fail "the frame is not on a hex ($x1, $y1)"
[ $((column % 2)) = 0 ] && [ $((row % 2)) = 0 ] || fail "the view's origin ($column, $row) is not even"
[ "$column" = 22 ] && [ "$row" = 16 ] || fail "the overview's frame stands at ($column, $row), not (22, 16)"
[ "$w1" = "$w0" ] && [ "$h1" = "$h0" ] || fail "the frame changed its size (${w0}x$h0 -> ${w1}x$h1)"

# The map view redrew: outside the overview's window, the screen changed a lot.
read -r hx hy hw hh <<<"$(e2e_ctl rect ZrHQWinClass | tr -d '\r')"
[ -n "$hh" ] || fail "the overview's window has no rectangle"
for picture_file in "$before" "$after"; do
  convert "$picture_file" -fill black -draw "rectangle $hx,$hy $((hx + hw)),$((hy + hh))" "${picture_file%.png}-masked.png"
done
changed=$(compare -metric AE "${before%.png}-masked.png" "${after%.png}-masked.png" null: 2>&1) || [ $? = 1 ] ||
  fail "the screenshots could not be compared: $changed"
[ "${changed%%.*}" -gt 5000 ] || fail "the map view did not scroll ($changed pixels changed)"

# ---- The tool panel's end button ends the production phase: the other nations act, and the
# panel shows the turn number and phase icon of the person's next phase ----
e2e_step "the end button"
e2e_at_phase 1 5 || fail "the game is not in the person's production phase: $(e2e_game)"
e2e_client_area ZrToolWinClass || fail "tool panel not on the screen"
icon="110x16+$((X + 38))+$((Y + 4))"
shot windows
convert "$SHOT" -crop "$icon" +repage "$lane/icon-before.png"
e2e_notices_before
e2e_ctl click ZrToolWinClass 3113
# The person's next turn opens with the market notice, answered with its OK while it is up.
e2e_market_notice 120
persons_turn() {
  local g
  g=$(e2e_game) && [ "$(e2e_field "$g" turn)" = 2 ] && [ "$(e2e_field "$g" nation)" = 1 ] &&
    e2e_ctl shown ZrToolWinClass 2>/dev/null && ! e2e_dialog_open
}
e2e_wait_until persons_turn 60 || fail "the person's second turn did not come: $(e2e_game)"
icon_changed() {
  shot next
  convert "$SHOT" -crop "$icon" +repage "$lane/icon-after.png"
  local d
  d=$(compare -metric AE "$lane/icon-before.png" "$lane/icon-after.png" null: 2>&1) || [ $? = 1 ] || return 1
  [ "${d%%.*}" -gt 20 ]
}
e2e_wait_until icon_changed 20 || fail "the tool panel shows the production phase's icon in the action phase"

# ---- Quit without saving ----
# In the person's phase the quit command asks whether to save the game (during the other
# nations' turns it would be a Yes/No box without a save).
e2e_step "quit"
e2e_quit_without_saving
echo "hq_drag: ok"
