#!/usr/bin/env bash
# The HQ overview in a real game: a new game on a bundled map opens the overview and the tool
# panel; a drag in the overview scrolls the map view to an even origin (the view redraws, and
# the frame the overview takes back from the view stands at the dragged, even column and row).
# The picture shows the map in colours. Screenshots are kept in the build folder (e2e-hq-drag-*.png).
set -euo pipefail
dist="$1"
build="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/wine-env.sh"
source "$here/e2e_lib.inc"
source "$here/program_copy.inc"
tav_start_display
tav_prepare_prefix
work="$build/e2e-hq-drag"
e2e_program_copy "$dist" "$work"
cd "$work"
# The overview and the tool panel open with the game beside the main frame.
printf 'HqPoint=820,40,1\r\nToolPoint=820,260,1\r\n' >> ovwin.ini
tav_wine tavrin.exe &
job=$!
# The game itself is the job's child: a failure ends it too, so nothing is left waiting.
e2e_on_exit 'kill $(e2e_program_pid $job) 2>/dev/null'
fail() {
  echo "hq_drag: $1"
  e2e_screenshot "$build/e2e-hq-drag-failure.png"
  exit 1
}
text() { e2e_ctl gettext "$@" | iconv -f CP932 -t UTF-8 | tr -d '\r'; }
wait_dialog() {
  local i
  for i in $(seq 1 $(($2 * 2))); do
    [ "$(text '#32770' 2>/dev/null || true)" = "$1" ] && return 0
    sleep 0.5
  done
  return 1
}
# The view frame in a region of a screenshot: "width height x y" of the white rectangle, found
# by its long white edges (the picture's 3 x 3 cells may be white too, but never 12 in a row).
white_box() {
  convert "$1" -crop "$2" +repage -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(maxsplit=4)
w, h, pixels = int(parts[1]), int(parts[2]), parts[4]
white = [[pixels[3 * (y * w + x):3 * (y * w + x) + 3] == b"\xff\xff\xff" for x in range(w)] for y in range(h)]
def runs(line):
    start = None
    for i, v in enumerate(line + [False]):
        if v and start is None: start = i
        if not v and start is not None:
            yield start, i - start
            start = None
top = [(y, x, n) for y in range(h) for x, n in runs(white[y]) if n >= 12]
left = [(x, y, n) for x in range(w) for y, n in runs([white[y][x] for y in range(h)]) if n >= 12]
if not top or not left: print("0 0 -1 -1"); sys.exit()
y0, x0, width = min(top)
x1, y1, height = min(left)
print(width, height, x0, y0)'
}
lparam() { echo $(( ($2 << 16) | ($1 & 0xFFFF) )); }
# The person's own phase is on: the tool panel is shown (it is hidden while the other nations
# act and while a notice of play is open) and no dialog is open.
persons_phase() {
  local windows
  windows=$(e2e_ctl list 2>/dev/null | tr -d '\r') || return 1
  LC_ALL=C grep -q ' ZrToolWinClass .* visible$' <<<"$windows" && ! LC_ALL=C grep -q ' #32770 .* visible$' <<<"$windows"
}

e2e_ctl wait ZrMainFrameWinClass 60 || fail "main frame did not appear"
e2e_end_opening || fail "the opening did not end on a key"
sleep 2

# ---- A new game on the second bundled map ----
e2e_ctl command ZrMainFrameWinClass 2002
wait_dialog "開く" 30 || fail "no Open dialog"
sleep 2
e2e_client_area "#dialog:開く" || fail "Open dialog not on the screen"
xdotool mousemove $((X + 139)) $((Y + 60)) click 1
sleep 2
e2e_ctl click "#32770" 1
wait_dialog "条件設定" 30 || fail "no conditions dialog"
e2e_ctl click "#32770" 1
e2e_ctl wait ZrToolWinClass 30 || fail "no tool panel: the game did not start"
sleep 2
e2e_ctl wait ZrHQWinClass 10 || fail "the overview did not open with the game"
# The tool panel's HQ map button closes it and opens it again in its place.
e2e_ctl click ZrToolWinClass 3106
e2e_ctl gone ZrHQWinClass 10 || fail "the HQ map button did not close the overview"
e2e_ctl click ZrToolWinClass 3106
e2e_ctl wait ZrHQWinClass 10 || fail "the HQ map button did not open the overview"
sleep 2

# ---- The overview's picture on the screen: 144 x 144 at its client's (3, 3) ----
e2e_client_area ZrHQWinClass || fail "HQ overview not on the screen"
[ "$X" -ge 800 ] || fail "the overview is not at its saved place ($X, $Y)"
left=$((X + 3))
top=$((Y + 3))
picture="144x144+$left+$top"
before="$build/e2e-hq-drag-before.png"
e2e_screenshot "$before"
read -r w0 h0 x0 y0 <<<"$(white_box "$before" "$picture")"
[ "$x0" -ge 0 ] && [ $((x0 % 6)) = 0 ] && [ $((y0 % 6)) = 0 ] || fail "no frame at an even origin ($x0, $y0)"
colours=$(convert "$before" -crop "$picture" +repage -format %k info:)
[ "$colours" -ge 6 ] || fail "the overview's picture has $colours colours"
columns=$(( (w0 + 1) / 3 - 1 ))
rows=$(( (h0 + 3) / 3 - 1 ))
[ "$columns" -gt 4 ] && [ "$rows" -gt 4 ] || fail "no view frame in the overview (${w0}x$h0)"

# ---- Press, drag and release inside the picture (client coordinates) ----
px=$((3 + 3 * (23 + columns / 2) + 1))
py=$((3 + 3 * (17 + rows / 2) + 1))
e2e_ctl post ZrHQWinClass 513 1 "$(lparam 40 40)"          # WM_LBUTTONDOWN
e2e_ctl post ZrHQWinClass 512 1 "$(lparam 80 70)"          # WM_MOUSEMOVE
e2e_ctl post ZrHQWinClass 512 1 "$(lparam "$px" "$py")"
e2e_ctl post ZrHQWinClass 514 0 "$(lparam "$px" "$py")"    # WM_LBUTTONUP
sleep 2
# The overview takes the frame back from the map view's own origin.
e2e_ctl post ZrHQWinClass 1125 0 0                          # WM_HQSYNC
sleep 2
after="$build/e2e-hq-drag-after.png"
e2e_screenshot "$after"
read -r w1 h1 x1 y1 <<<"$(white_box "$after" "$picture")"
column=$((x1 / 3))
row=$((y1 / 3))
[ $((x1 % 3)) = 0 ] && [ $((y1 % 3)) = 0 ] || fail "the frame is not on a hex ($x1, $y1)"
[ $((column % 2)) = 0 ] && [ $((row % 2)) = 0 ] || fail "the view's origin ($column, $row) is not even"
[ "$column" = 22 ] && [ "$row" = 16 ] || fail "the view scrolled to ($column, $row), not (22, 16)"
[ "$w1" = "$w0" ] && [ "$h1" = "$h0" ] || fail "the frame changed its size (${w0}x$h0 -> ${w1}x$h1)"

# The map view redrew: outside the overview, the screen changed a lot.
mask="$build/e2e-hq-drag-mask.png"
eval "$(xdotool getwindowgeometry --shell "$hq")"
for shot in "$before" "$after"; do
  convert "$shot" -fill black -draw "rectangle $X,$Y $((X + WIDTH)),$((Y + HEIGHT))" "${shot%.png}-masked.png"
done
changed=$(compare -metric AE "${before%.png}-masked.png" "${after%.png}-masked.png" "$mask" 2>&1 || true)
[ "${changed%%.*}" -gt 5000 ] || fail "the map view did not scroll ($changed pixels changed)"

e2e_screenshot "$build/e2e-hq-drag-windows.png"

# ---- The tool panel's end button ends the production phase: the other nations act, and the
# panel shows the turn number and phase icon of the person's next phase ----
e2e_client_area ZrToolWinClass || fail "tool panel not on the screen"
icon="110x16+$((X + 38))+$((Y + 4))"
convert "$build/e2e-hq-drag-windows.png" -crop "$icon" +repage "$build/e2e-hq-drag-icon-before.png"
e2e_ctl click ZrToolWinClass 3113
changed=0
for i in $(seq 1 60); do
  sleep 1
  persons_phase || continue
  e2e_screenshot "$build/e2e-hq-drag-next.png"
  convert "$build/e2e-hq-drag-next.png" -crop "$icon" +repage "$build/e2e-hq-drag-icon-after.png"
  d=$(compare -metric AE "$build/e2e-hq-drag-icon-before.png" "$build/e2e-hq-drag-icon-after.png" null: 2>&1 || true)
  [ "${d%%.*}" -gt 20 ] && { changed=1; break; }
done
[ "$changed" = 1 ] || fail "the end button did not end the production phase"

# ---- Quit without saving ----
# In the person's phase the quit command asks whether to save the game (during the other
# nations' turns it would be a Yes/No box without a save).
e2e_ctl command ZrMainFrameWinClass 2008
e2e_ctl wait "#dialog:Orvanta" 30 || fail "no save question"
[ "$(text "#dialog:Orvanta" 20004)" = "保存しない" ] || fail "the quit question offers no save"
e2e_ctl click "#dialog:Orvanta" 20004
e2e_wait_exit $job 60 || fail "the game did not end"
echo "hq_drag: ok"
