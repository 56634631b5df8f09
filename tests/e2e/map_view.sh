#!/usr/bin/env bash
# The map view of the real program: a new game on a bundled map opens the view with the map,
# its units and marks; the zoom command shows the map at 16-pixel hexes; quitting asks about
# saving and ends the program. Screenshots are kept in the build folder (e2e-map-view-*.png).
set -euo pipefail
dist="$1"
build="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/wine-env.sh"
source "$here/e2e_lib.inc"
source "$here/program_copy.inc"
tav_start_display
tav_prepare_prefix
work="$build/e2e-map-view"
e2e_program_copy "$dist" "$work"
cd "$work"
rm -f temp.bml temp.bms
tav_wine tavrin.exe &
job=$!
fail() {
  echo "map_view: $1"
  e2e_screenshot "$build/e2e-map-view-failure.png"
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
# Colours in a region of a screenshot.
colours() { convert "$1" -crop "$2" +repage -format %k info:; }
# Inside the map view, which opens at the MDI client's top-left.
region="480x300+40+100"

e2e_ctl wait ZrMainFrameWinClass 60 || fail "main frame did not appear"
e2e_end_opening || fail "the opening did not end on a key"
sleep 2
e2e_ctl command ZrMainFrameWinClass 2002
wait_dialog "開く" 30 || fail "no Open dialog"
sleep 1
e2e_ctl settext "#32770" 1148 "continent.ozm"
e2e_ctl click "#32770" 1
wait_dialog "条件設定" 30 || fail "no conditions dialog"
e2e_ctl click "#32770" 1
e2e_ctl gone "#dialog:条件設定" 30 || fail "the conditions dialog stayed open"
for i in $(seq 1 60); do [ -s temp.bms ] && break; sleep 0.5; done
sleep 3
shot="$build/e2e-map-view-32.png"
e2e_screenshot "$shot"
[ -s temp.bml ] && [ -s temp.bms ] || fail "the map pictures were not made"
n=$(colours "$shot" "$region")
[ "$n" -ge 12 ] || fail "the map view shows no map ($n colours in $region)"

e2e_ctl command ZrMainFrameWinClass 2012
sleep 3
shot16="$build/e2e-map-view-16.png"
e2e_screenshot "$shot16"
n16=$(colours "$shot16" "$region")
[ "$n16" -ge 12 ] || fail "the zoomed view shows no map ($n16 colours)"
cmp -s "$shot" "$shot16" && fail "the zoom changed nothing"

e2e_ctl command ZrMainFrameWinClass 2008
wait_dialog "Orvanta" 30 || fail "quitting did not ask about saving"
e2e_ctl click "#32770" 20004
e2e_wait_exit "$job" 60 || fail "the program did not end"
echo "map_view: ok"
