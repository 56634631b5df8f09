#!/usr/bin/env bash
# The map view of the real program: a new game on a bundled map opens the view with the map,
# its units and marks at 32-pixel hexes; the zoom command shows the map at 16-pixel hexes (the
# view's own hex width, through the game's state query, and a new picture); quitting asks about
# saving and ends the program. Screenshots stay in build/e2e/map_view.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin map_view "$@"
e2e_program_folder program
hex_width() { e2e_field "$(e2e_game)" hexwidth; }

e2e_start_game
e2e_step "a new game"
e2e_new_game continent.ozm
e2e_wait_file temp.bms 30 && [ -s temp.bml ] || fail "the map pictures were not made"
[ "$(hex_width)" = 32 ] || fail "the view opens at $(hex_width)-pixel hexes, not 32: $(e2e_game)"
# Inside the map view, which opens at the MDI client's top-left.
e2e_client_area ZrViewMapClass || fail "the map view is not on the screen"
[ "$WIDTH" -ge 400 ] && [ "$HEIGHT" -ge 200 ] || fail "the map view is only ${WIDTH}x$HEIGHT"
region="$((WIDTH - 16))x$((HEIGHT - 16))+$((X + 8))+$((Y + 8))"
drawn() { shot "view-$1"; [ "$(e2e_colours "$SHOT" "$region")" -ge 12 ]; }
e2e_wait_until "drawn 32" 20 || fail "the map view shows no map ($(e2e_colours "$SHOT" "$region") colours in $region)"
shot32=$SHOT

e2e_step "16-pixel hexes"
e2e_ctl command ZrMainFrameWinClass 2012
e2e_wait_until '[ "$(hex_width)" = 16 ]' 20 || fail "the zoom command left the view at $(hex_width)-pixel hexes"
# The picture follows: twice the hexes across the same region.
redrawn() { drawn 16 && ! cmp -s <(convert "$shot32" -crop "$region" +repage rgb:-) <(convert "$SHOT" -crop "$region" +repage rgb:-); }
e2e_wait_until redrawn 20 || fail "the zoomed view shows no new map picture ($(e2e_colours "$SHOT" "$region") colours)"

e2e_step "quit"
e2e_quit_without_saving
echo "map_view: ok"
