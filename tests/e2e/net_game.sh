#!/usr/bin/env bash
# A network game between two persons on this machine, each with a program of its own in a Wine
# prefix of its own (one prefix runs one copy of the game), everything done through the real
# dialogs with clicks and typed text:
#   set-up  the host: ネットワークゲーム送信側, TCP/IP, the battlefield's name. The guest:
#           ネットワークゲーム受信側, TCP/IP, the host's address 127.0.0.1 typed, the search finds
#           the session over TCP, 決定. The guest cancels in its waiting dialog: the host's lobby
#           stays open and its slot is free again; the guest joins once more. The host picks the
#           small map, the guest receives it; every nation row starts as ｺﾝﾋﾟｭｰﾀ; the host takes
#           BLUE (Player1) and presses 戦闘開始, the guest RED (Player2) and 戦闘開始, the host
#           戦場へ.
#   play    each person plays its first turns by mouse: turn 1 a tank produced in the army base
#           through the production dialog (BLUE on the host, RED on the guest); turn 2 the market
#           notice, the tank selected in the base's popup, moved and the move confirmed. Phases
#           end with the tool panel's end button (the guest's first turn with Ctrl+E). After
#           every step both machines are asked through the state query (where every party
#           stands, its strength, fuel and flags, the sites' owners, the labels, every nation's
#           funds) until they agree, and the other machine shows the moved tank where it went.
#   chat    a line from the host's chat window (Ctrl+Shift+C) opens the guest's by itself, and
#           the guest's answer reaches the host's.
#   leave   the guest quits, asked whether to end the game; the host shows the leave notice
#           naming it (its text read back) and closes the game; the host, with no game open,
#           quits without a question.
# The two programs play on a port of their own that nothing else on the machine holds
# (TAV_TEST_NET_PORT, for the search and the game alike), never on the game's port 23461: a person
# may host a game there beside the tests, and neither disturbs the other. Screenshots of the
# steps, what each program and window driver printed and each program's folder stay in the lane,
# build/e2e/net_game.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin net_game "$@"
host_prefix="$WINEPREFIX"
guest_prefix="$lane/prefix-guest"
work="$lane"

# ---- The guest's prefix: a copy of the base prefix with a Wine server of its own, started
# before any program of it ----
e2e_second_prefix "$guest_prefix"
# The tool panel beside the main frame (800 x 600 at the screen's top-left) and the short battle
# panel, as in the mouse game; the chat window below the map view.
for side in host guest; do
  e2e_program_copy "$dist" "$work/$side"
  sed -i -e 's/^RealFightStatus=[0-9]*/RealFightStatus=1/' "$work/$side/ovwin.ini"
  printf 'ToolPoint=820,40,1\r\nHqPoint=820,280,0\r\nChatPoint=680,500,0\r\n' >>"$work/$side/ovwin.ini"
done
host_pid=""
guest_pid=""
e2e_on_exit 'echo "net_game: the host is ${host_pid:-?}, the guest ${guest_pid:-?}"'

# ---- The two programs and their window drivers ----
# One driver per prefix: H asks the host's program, G the guest's.
e2e_serve_start H "$host_prefix" "$lane/host-tavctl.log"
e2e_serve_start G "$guest_prefix" "$lane/guest-tavctl.log"
ctl() { e2e_serve_ask "$@"; }
pid_of() { [ "$1" = H ] && echo "$host_pid" || echo "$guest_pid"; }
text() { ctl "$@"; }  # side, gettext, window, control
# The visible X window of program $1 (its pid) titled $2.
x_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$2" ] && { echo "$w"; return 0; }
  done
  return 1
}
# Makes X window $1 the active one (the window manager raises it), unless it is already.
activate() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
  timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  sleep 0.3
}
# Brings the frame and tool panel of side $1 to the front: the two programs share the screen,
# and a click goes to what is on top.
front() {
  local w
  w=$(x_window "$(pid_of "$1")" Orvanta) || return 0
  activate "$w"
  if w=$(x_window "$(pid_of "$1")" ツール); then xdotool windowraise "$w" 2>/dev/null || true; fi
}
# Brings window $2 of side $1 to the front: a dialog by its title, else the side's frame.
front_window() {
  local w
  case "$2" in
    "#dialog:"*) if w=$(x_window "$(pid_of "$1")" "${2#\#dialog:}"); then activate "$w"; return 0; fi ;;
  esac
  front "$1"
}
keys() {  # side, keys: to that side's main frame
  local side="$1"
  shift
  front "$side"
  xdotool key --clearmodifiers "$@"
}
# A click is X input, which a program may take in after a question of its window driver that
# came later: what a click did is waited for in the program's state, never read once after it.
# The rest after a click is no such wait: it leaves the program a moment before the next click or
# key, which may go to a window the click opened or to the box it gave the focus.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.15
  xdotool click 1
  sleep 0.3
}
# The middle of control $3 of window $2 on side $1 (or of the window itself).
click_control() {
  local side="$1" r x y w h
  shift
  front_window "$side" "$1"
  r=$(ctl "$side" rect "$@") || fail "no control $2 in $1"
  read -r x y w h <<<"$r"
  click_at $((x + w / 2)) $((y + h / 2))
}
# Types $4 into the edit $3 of window $2 on side $1: clicked, emptied, typed.
type_into() {
  click_control "$1" "$2" "$3"
  xdotool key --clearmodifiers End shift+Home Delete
  xdotool type --delay 40 "$4"
  sleep 0.3
}
# Row $4 of list or combo box $3 in window $2 on side $1.
click_item() {
  local r x y w h
  r=$(ctl "$1" itemrect "$2" "$3" "$4") || fail "no row $4 in list $3 of $2"
  read -r x y w h <<<"$r"
  click_at $((x + w / 2)) $((y + h / 2))
}
# The row of list $3 in window $2 (side $1) whose first field is $4; -1 when none.
item_index() {
  ctl "$1" items "$2" "$3" |
    awk -F'\t' -v want="$4" '{ name = $1; gsub(/^ +| +$/, "", name); if (name == want) { print NR - 1; found = 1; exit } }
      END { if (!found) print -1 }'
}
enabled() { [ "$(ctl "$1" control "$2" "$3" | awk '{ print $5 }')" = 1 ]; }
shown() { ctl "$1" shown "$2" >/dev/null 2>&1; }
wait_dialog() { e2e_wait_until "shown $1 '#dialog:$2'" "$3" || fail "no dialog \"$2\" on $(side_name "$1")"; }
side_name() { [ "$1" = H ] && echo "the host" || echo "the guest"; }

# ---- Asking both machines ----
game() { ctl "$1" game; }
# Waits up to $4 seconds until side $1 stands at nation $2, phase $3 (at_phase). A person's turn
# that begins while the other program's window is active waits for its own window to be
# activated (its caption flashes): whenever the side says it waits so, it is brought to the
# front, as a person clicks the flashing window. On the one screen the two programs share, the
# other one's window may take the focus back at any moment (a dialog of its own closing), which
# a loaded machine makes likely.
wait_phase() {
  e2e_wait_until "at_phase $1 $2 '$3' || { front_if_waiting $1; false; }" "$4"
}
front_if_waiting() { [ "$(e2e_field "$(game "$1")" waiting)" != 1 ] || front "$1"; }
at_phase() {  # side nation phase (a pattern): the game stands there and no dialog of play is open
  local g
  g=$(game "$1") || return 1
  [ "$(e2e_field "$g" nation)" = "$2" ] && [[ "$(e2e_field "$g" phase)" =~ ^($3)$ ]] || return 1
  ! ctl "$1" list | LC_ALL=C grep -a -q ' #32770 .* visible$'
}
# Polls both machines' forces (the turn, nation and phase, every party in play with its weapon,
# place, strength, fuel and flags, every site's owner, every label in use with its place, owner
# and comment, every nation's funds: tavctl forces) until they agree, for at most $1 seconds; afterwards names the first field in which
# they differ.
agree() {
  local i h="" g=""
  for i in $(seq 1 $(($1 * 4))); do
    if h=$(ctl H forces) && g=$(ctl G forces) && [ "$h" = "$g" ]; then
      printf '%s\n' "$h" >"$lane/forces.txt"  # what they agreed on last
      return 0
    fi
    sleep 0.25
  done
  fail "the machines still differ after $1 s: $(awk 'NR == FNR { host[FNR] = $0; n = FNR; next }
    { guest[FNR] = $0; if (FNR > m) m = FNR }
    END {
      if (m > n) n = m
      for (i = 1; i <= n; i++) {
        if (host[i] == guest[i]) continue
        split(host[i], a, " "); split(guest[i], b, " ")
        if (a[1] != b[1] || a[2] != b[2]) { printf "line %d: the host has \"%s\", the guest \"%s\"", i, host[i], guest[i]; exit }
        for (k = 3; k < 20; k += 2) if (a[k + 1] != b[k + 1]) { printf "%s %s %s: the host %s, the guest %s", a[1], a[2], a[k], a[k + 1], b[k + 1]; exit }
        printf "line %d: \"%s\" / \"%s\"", i, host[i], guest[i]; exit
      }
    }' <(echo "$h") <(echo "$g"))"
}
party_at() { e2e_field "$(ctl "$1" party "$2")" "$3"; }  # side, party, field
funds() { e2e_field "$(ctl "$1" nation "$2")" funds; }
site_at() { e2e_field "$(ctl "$1" cell "$2" "$3")" site; }
stored() { e2e_field "$(ctl "$1" site "$2")" stored | tr ',' ' ' | sed 's/^-$//'; }
hex_point() { ctl "$1" hex "$2" "$3" || fail "hex $2,$3 cannot be clicked on $(side_name "$1")"; }
click_hex() {
  local x y
  read -r x y <<<"$(hex_point "$1" "$2" "$3")"
  click_at "$x" "$y"
}
# Item $2 (from 0) of the popup menu on top of side $1: owner-drawn items 20 pixels high.
click_menu_item() {
  local r x y w h
  r=$(ctl "$1" popups)
  r=${r%%$'\n'*}
  [ -n "$r" ] || fail "no popup menu"
  read -r x y w h <<<"$r"
  click_at $((x + w / 2)) $((y + 20 * $2 + 12))
}
tool() { click_control "$1" ZrToolWinClass "$2"; }
# Where the game line $1 stands: its turn, nation and phase.
position() { echo "$(e2e_field "$1" turn) $(e2e_field "$1" nation) $(e2e_field "$1" phase)"; }
# 0 when the game line $1 says that its machine takes an end of the phase: nobody busy (this
# machine, and on the host the guests: none still replaying what came before). A field the game
# left unanswered (-1) is no 0.
takes_end() {
  local f
  for f in localbusy remotebusy; do
    [ "$(e2e_count "$1" "$f")" = 0 ] || return 1
  done
}
# Side $1 ends its phase with the tool panel's end button (with a second argument "key", with
# Ctrl+E), pressed once, when the machines agree and side $1 takes an end (takes_end, and the
# button enabled: a guest's press keeps it grey until the host answered); then side $1 leaves
# its phase.
press_end() {
  local g="" at
  agree 20
  e2e_wait_until 'g=$(game '"$1"') && takes_end "$g" && { [ "${2:-}" = key ] || enabled '"$1"' ZrToolWinClass 3113; }' 60 ||
    fail "$(side_name "$1") does not take the end of its phase (the end button is $(enabled "$1" ZrToolWinClass 3113 && echo enabled || echo disabled)): $g"
  at=$(position "$g")
  if [ "${2:-}" = key ]; then
    keys "$1" ctrl+e
  else
    tool "$1" 3113
  fi
  e2e_wait_until 'g=$(game '"$1"') && [ "$(position "$g")" != "$at" ]' 60 ||
    fail "the end of nation $(e2e_field "$g" nation)'s phase $(e2e_field "$g" phase) was not taken on $(side_name "$1"): $g"
}
# Side $1 ends its phase (press_end); then side $2 sees nation $3 in phase $4. A person's turn
# waits until that person brings the game's window to the front (its caption flashes
# meanwhile): side $2's window is brought to the front.
end_phase() {
  press_end "$1"
  front "$2"
  wait_phase "$2" "$3" "$4" 60 || fail "nation $3's phase $4 did not come on $(side_name "$2"): $(game "$2")"
}

# Produces weapon $4 in the site on hex ($2, $3) of side $1 through the production dialog: the
# row clicked, added (the funds shown fall by the row's cost), OK. PRODUCED is the new party.
produce() {
  local side=$1 x=$2 y=$3 name=$4 nation site before start shown now row cost p D='#dialog:生　産'
  nation=$(e2e_field "$(game "$side")" nation)
  site=$(site_at "$side" "$x" "$y")
  before=$(stored "$side" "$site")
  start=$(funds "$side" "$nation")
  front "$side"
  click_hex "$side" "$x" "$y"
  wait_dialog "$side" "生　産" 10
  sleep 0.5
  shown=$(text "$side" gettext "$D" 21057)
  [ "$shown" = "$start" ] || fail "the dialog shows funds $shown, the nation has $start"
  row=$(item_index "$side" "$D" 24005 "$name")
  [ "$row" -ge 0 ] || fail "$name is not offered"
  cost=$(ctl "$side" items "$D" 24005 | sed -n "$((row + 1))p" | awk -F'\t' '{ v = $2; gsub(/^ +| +$/, "", v); print v }')
  click_item "$side" "$D" 24005 "$row"
  click_control "$side" "$D" 20011
  e2e_wait_until 'now=$(text "$side" gettext "$D" 21057); [ "$now" != "$shown" ]' 20 ||
    fail "adding $name left the funds shown at $now"
  [ $((shown - now)) = "$cost" ] || fail "adding $name took $((shown - now)) from the funds, its row shows $cost"
  shot "production-$(side_name "$side" | tr ' ' -)"
  click_control "$side" "$D" 20001
  e2e_wait_until "! shown $side '$D'" 10 || fail "OK did not close the production dialog"
  [ "$(funds "$side" "$nation")" = "$now" ] || fail "the funds are $(funds "$side" "$nation"), the dialog showed $now"
  PRODUCED=""
  for p in $(stored "$side" "$site"); do
    [[ " $before " == *" $p "* ]] || PRODUCED=$p
  done
  [ -n "$PRODUCED" ] || fail "the site stores no new party: $(stored "$side" "$site")"
  note "$(side_name "$side") produced party $PRODUCED ($name) in site $site; funds $now"
}

# Moves the tank stored in the site on hex ($2, $3) of side $1 to the first of the hexes $4...
# that its range reaches: the base clicked, the tank chosen in its popup (its range drawn), the
# hex clicked (the tank walks), clicked again (the move confirmed). MOVED is where it went.
move_from_site() {
  local side=$1 x=$2 y=$3 party=$4 dest=""
  shift 4
  front "$side"
  click_hex "$side" "$x" "$y"
  # A site that stores parties offers them in a popup menu; its first item is the tank.
  e2e_wait_until '[ -n "$(ctl '"$side"' popups)" ] || [ "$(e2e_field "$(game '"$side"')" state)" = 1 ]' 10 ||
    fail "the click on the site on $x,$y offered nothing: $(game "$side")"
  if [ -n "$(ctl "$side" popups)" ]; then
    sleep 0.5
    click_menu_item "$side" 0
  fi
  e2e_wait_until '[ "$(e2e_field "$(game '"$side"')" state)" = 1 ]' 10 || fail "the popup's choice selected nothing: $(game "$side")"
  [ "$(e2e_field "$(game "$side")" party)" = "$party" ] || fail "the popup selected $(e2e_field "$(game "$side")" party), not $party"
  for d in "$@"; do
    if [ "$(ctl "$side" reach ${d/,/ })" = 1 ]; then dest=$d; break; fi
  done
  [ -n "$dest" ] || fail "none of $* lies in the range of party $party"
  click_hex "$side" ${dest/,/ }
  e2e_wait_until '[ "$(e2e_field "$(game '"$side"')" state)" = 2 ]' 15 || fail "the party did not walk to $dest: $(game "$side")"
  shot "moved-$(side_name "$side" | tr ' ' -)"
  click_hex "$side" ${dest/,/ }
  e2e_wait_until '[ "$(e2e_field "$(game '"$side"')" state)" = 0 ]' 10 || fail "the click on $dest did not confirm: $(game "$side")"
  MOVED=${dest/,/ }
  note "$(side_name "$side") moved party $party to $MOVED"
}

# From the second turn on the market notice opens a person's turn (it closes by itself after
# four seconds, or on OK), counted by the game as it is shown (e2e_market_notice, after
# e2e_notices_before "game $1" read the count before the turn ended): on side $1 its OK is
# clicked while it is up; then the action phase of nation $2. A turn that waits for its window is
# brought to the front at each look.
notice_look() {
  local g
  g=$(game "$1") || return 1
  [ "$(e2e_field "$g" waiting)" != 1 ] || front "$1"
  echo "$g"
}
notice_answer() {
  local r x y w h
  shown "$1" "#dialog:相　場" || return 1
  front_window "$1" "#dialog:相　場"
  r=$(ctl "$1" rect "#dialog:相　場" 20001) || return 1
  read -r x y w h <<<"$r"
  click_at $((x + w / 2)) $((y + h / 2))
}
market_notice() {
  local prefix=$host_prefix
  [ "$1" = H ] || prefix=$guest_prefix
  front "$1"
  WINEPREFIX="$prefix" e2e_market_notice 120 "notice_answer $1" "notice_look $1"
  wait_phase "$1" "$2" 4 60 || fail "nation $2's action phase did not come: $(game "$1")"
}

# ---- Both programs start, on a free port ----
# One after the other, so that each one's opening is the one on top when its key ends it.
TAV_TEST_NET_PORT=$(e2e_free_port) || fail "no port for the game is free on this machine"
export TAV_TEST_NET_PORT
note "the game's port: $TAV_TEST_NET_PORT"
e2e_step "the host starts"
cd "$work/host"
e2e_start_game
host_pid=$E2E_PID
e2e_step "the guest starts"
cd "$work/guest"
WINEPREFIX="$guest_prefix" e2e_start_game
guest_pid=$E2E_PID
cd "$work"
shot "start"

# ---- The host opens a game: 送信側, TCP/IP, the battlefield's name ----
e2e_step "the host opens a game"
ctl H command ZrMainFrameWinClass 40010
wait_dialog H "ネットワークゲーム送信側" 20
[ "$(ctl H items "#dialog:ネットワークゲーム送信側" 3560)" = "ＴＣＰ／ＩＰ接続" ] ||
  fail "the providers are \"$(ctl H items "#dialog:ネットワークゲーム送信側" 3560)\""
click_control H "#dialog:ネットワークゲーム送信側" 1
e2e_wait_until '[ -n "$(text H gettext "#dialog:ネットワークゲーム送信側" 3610)" ]' 10 || fail "the battlefield name did not ask"
type_into H "#dialog:ネットワークゲーム送信側" 3610 "net-e2e"
shot "host-battlefield"
click_control H "#dialog:ネットワークゲーム送信側" 1
# A program that took the port since it was chosen is named by the box.
box() { ctl H dialogtexts ネットワークゲーム送信側 65535 2>/dev/null | grep . || true; }
e2e_wait_until 'shown H "#dialog:接続待ち" || [ -n "$(box)" ]' 20
busy=$(box)
[ -z "$busy" ] || fail "the host cannot open a game: $busy"
wait_dialog H "接続待ち" 5

# ---- The guest joins at the typed address (and, the second time, after its cancel) ----
join() {  # what the screenshots are called
  ctl G command ZrMainFrameWinClass 40011
  wait_dialog G "ネットワークゲーム受信側" 20
  click_control G "#dialog:ネットワークゲーム受信側" 1
  wait_dialog G "接続先の指定" 20
  type_into G "#dialog:接続先の指定" 3611 "127.0.0.1"
  shot "$1-address"
  click_control G "#dialog:接続先の指定" 1
  wait_dialog G "ホスト選択" 20
  click_control G "#dialog:ホスト選択" 3
  e2e_wait_until 'enabled G "#dialog:ホスト選択" 1' 20 || fail "the search found no session: $(ctl G items '#dialog:ホスト選択' 3061)"
  found=$(ctl G items "#dialog:ホスト選択" 3061)
  [ "$found" = "net-e2e (1人/4人中)" ] || fail "the guest found \"$found\""
  shot "$1-found"
  click_control G "#dialog:ホスト選択" 1
  wait_dialog G "接続待ち" 20
  e2e_wait_until '[ "$(text G gettext "#dialog:接続待ち" 3060)" = "ようこそ！接続確認できました。" ]' 10 ||
    fail "the guest was not welcomed: \"$(text G gettext '#dialog:接続待ち' 3060)\""
  e2e_wait_until 'enabled H "#dialog:接続待ち" 1' 20 || fail "the host's OK stays disabled with a guest connected"
  slots=$(ctl H items "#dialog:接続待ち" 3061)
  guest_line=$(sed -n 2p <<<"$slots")
  case "$guest_line" in "｜－Ｎｏ．2："*"(QK2-V"*")") ;; *) fail "the host's slot list is \"$slots\"" ;; esac
  guest_name=${guest_line#｜－Ｎｏ．2：}
  guest_name=${guest_name%(*}
  shot "$1-waiting"
}
e2e_step "the guest joins"
join "join"
e2e_step "the guest cancels in its waiting dialog; the host's lobby stays"
click_control G "#dialog:接続待ち" 2
e2e_wait_until '! shown G "#dialog:接続待ち"' 10 || fail "Cancel did not close the guest's waiting dialog"
e2e_wait_until '[ "$(ctl H items "#dialog:接続待ち" 3061 | sed -n 2p)" = "｜－Ｎｏ．2：空き" ]' 20 ||
  fail "the host's slot list is \"$(ctl H items '#dialog:接続待ち' 3061 2>&1)\""
shown H "#dialog:接続待ち" || fail "the host's waiting dialog closed"
! ctl H dialogtexts Orvanta 1100 >/dev/null 2>&1 || fail "the host shows a leave notice: $(ctl H dialogtexts Orvanta 1100)"
enabled H "#dialog:接続待ち" 1 && fail "the host's OK stays enabled without a guest"
shot "cancelled"
e2e_step "the guest joins again"
join "rejoin"

# ---- The host goes on and picks the small map; the guest receives it ----
e2e_step "the map"
click_control H "#dialog:接続待ち" 1
wait_dialog H "開く" 20
e2e_wait_until '[ "$(text G gettext "#dialog:接続待ち" 3060)" = "ホストがマップを選択中です。" ]' 10 ||
  fail "the guest was not told of the map choice"
sleep 1
type_into H "#dialog:開く" 1148 "small.ozm"
shot "host-map"
click_control H "#dialog:開く" 1
wait_dialog H "条件設定" 60
wait_dialog G "条件設定" 60
[ "$(stat -c %s "$work/guest/temp.ozm" 2>/dev/null || echo 0)" = 41870 ] || fail "the guest has no temp.ozm of a map's size"
[ "$(text G gettext "#dialog:条件設定" 3001)" = "小島の決戦" ] || fail "the guest's conditions show \"$(text G gettext "#dialog:条件設定" 3001)\""

# ---- Each takes its nation's PlayerN row in turn; the host starts ----
e2e_step "the nations"
for side in H G; do
  for row in 3012 3024; do
    [ "$(text $side gettext "#dialog:条件設定" $row)" = "ｺﾝﾋﾟｭｰﾀ" ] ||
      fail "row $row of $(side_name $side) starts as \"$(text $side gettext "#dialog:条件設定" $row)\""
  done
done
shot "conditions"
case "$(text H gettext "#dialog:条件設定" 3060)" in *さん参加国を選択してください) ;; *) fail "the host's status reads \"$(text H gettext '#dialog:条件設定' 3060)\"" ;; esac
pick_player() {  # side, combo, PlayerN
  local row side=$1 combo=$2 want=$3 picked=""
  front "$1"
  click_control "$1" "#dialog:条件設定" "$2"
  e2e_wait_until "ctl $1 itemrect '#dialog:条件設定' $2 0 >/dev/null" 5 || fail "the controller list did not drop down"
  row=$(item_index "$1" "#dialog:条件設定" "$2" "$3")
  [ "$row" -ge 0 ] || fail "the controller list offers no $3: $(ctl "$1" items '#dialog:条件設定' "$2")"
  click_item "$1" "#dialog:条件設定" "$2" "$row"
  e2e_wait_until 'picked=$(text "$side" gettext "#dialog:条件設定" "$combo"); [ "$picked" = "$want" ]' 20 ||
    fail "the row shows \"$picked\""
}
pick_player H 3012 Player1
click_control H "#dialog:条件設定" 20001
e2e_wait_until 'enabled G "#dialog:条件設定" 20001' 20 || fail "the guest's turn did not come"
case "$(text G gettext "#dialog:条件設定" 3060)" in *さん参加国を選択してください) ;; *) fail "the guest's status reads \"$(text G gettext '#dialog:条件設定' 3060)\"" ;; esac
pick_player G 3024 Player2
click_control G "#dialog:条件設定" 20001
e2e_wait_until '[ "$(text H gettext "#dialog:条件設定" 3060)" = "全員の設定が終了しました" ]' 20 || fail "the host did not hear every choice"
[ "$(text H gettext "#dialog:条件設定" 20001)" = "戦場へ" ] || fail "the host's button reads \"$(text H gettext "#dialog:条件設定" 20001)\""
e2e_wait_until 'enabled H "#dialog:条件設定" 20001' 10 || fail "the host's final button stays disabled"
shot "all-chosen"
click_control H "#dialog:条件設定" 20001
wait_phase H 1 5 60 || fail "play did not start on the host in BLUE's production: $(game H); the guest: $(game G)"
e2e_wait_until 'at_phase G 1 5' 60 || fail "play did not start on the guest: $(game G)"
e2e_wait_until 'shown H ZrToolWinClass && shown G ZrToolWinClass' 30 || fail "no tool panels"
agree 30
[ "$(e2e_field "$(ctl H nation 1)" controller)" = 5 ] && [ "$(e2e_field "$(ctl H nation 2)" controller)" = 6 ] ||
  fail "BLUE and RED are not the two players' nations: $(ctl H nation 1) / $(ctl H nation 2)"
shot "play"

# ---- Turn 1: each produces a tank in its army base ----
tank="ルスエ１４型"
e2e_step "turn 1: BLUE produces"
produce H 19 26 "$tank"
blue_tank=$PRODUCED
agree 20
end_phase H G 2 5
e2e_step "turn 1: RED produces"
produce G 29 20 "$tank"
red_tank=$PRODUCED
agree 20
for side in H G; do
  [ "$(party_at $side "$red_tank" x),$(party_at $side "$red_tank" y)" = "29,20" ] ||
    fail "RED's tank is not in its base on $(side_name $side): $(ctl $side party "$red_tank")"
done
e2e_notices_before "game H"
press_end G key
e2e_step "turn 2: BLUE moves"
market_notice H 1
move_from_site H 19 26 "$blue_tank" 23,24 22,25 21,25
agree 20
[ "$(party_at G "$blue_tank" x) $(party_at G "$blue_tank" y)" = "$MOVED" ] ||
  fail "the guest shows BLUE's tank at $(party_at G "$blue_tank" x),$(party_at G "$blue_tank" y), not $MOVED"
shot "blue-moved"
end_phase H H 1 5
e2e_notices_before "game G"
press_end H
e2e_step "turn 2: RED moves"
market_notice G 2
move_from_site G 29 20 "$red_tank" 27,21 28,21 27,20 28,20
agree 20
[ "$(party_at H "$red_tank" x) $(party_at H "$red_tank" y)" = "$MOVED" ] ||
  fail "the host shows RED's tank at $(party_at H "$red_tank" x),$(party_at H "$red_tank" y), not $MOVED"
shot "red-moved"

# ---- The chat: a line each way ----
e2e_step "the chat"
keys H ctrl+shift+c
e2e_wait_until 'shown H "#dialog:チャット"' 20 || fail "Ctrl+Shift+C opened no chat on the host"
type_into H "#dialog:チャット" 3068 "hello from the host"
xdotool key Return
e2e_wait_until 'shown G "#dialog:チャット"' 20 || fail "the guest's chat window did not open by itself"
e2e_wait_until '[ -n "$(ctl G items "#dialog:チャット" 3062)" ]' 10 || fail "the guest's chat is empty"
lines=$(ctl G items "#dialog:チャット" 3062)
case "$lines" in 0*">hello from the host") ;; *) fail "the guest's chat shows \"$lines\"" ;; esac
front G
type_into G "#dialog:チャット" 3068 "hello from the guest"
xdotool key Return
e2e_wait_until 'ctl H items "#dialog:チャット" 3062 | grep -q "^1.*>hello from the guest$"' 20 ||
  fail "the host's chat shows \"$(ctl H items '#dialog:チャット' 3062)\""
shot "chat"

# ---- The guest quits; the host's leave notice names it, and the host's game ends ----
e2e_step "the guest leaves"
# Side $1 quits with Ctrl+F12. In a network game in play ($2 "asks") it asks
# "このゲームを終了しますか？", answered はい; with no game open ($2 "silent") nothing asks.
quit() {
  local side="$1" pid
  pid=$(pid_of "$side")
  keys "$side" ctrl+F12
  if [ "$2" = asks ]; then
    e2e_wait_until '[ "$(text "$side" gettext "#dialog:Orvanta" 21056 2>/dev/null)" = "このゲームを終了しますか？" ] ||
      ! kill -0 "$pid" 2>/dev/null' 20 || fail "Ctrl+F12 did not ask $(side_name "$side") whether to end the game"
    kill -0 "$pid" 2>/dev/null || fail "$(side_name "$side") ended on Ctrl+F12 without asking whether to end the game"
    shot "quit-$(side_name "$side" | tr ' ' -)"
    click_control "$side" "#dialog:Orvanta" 20004
  fi
}
quit G asks
e2e_wait_exit "$guest_pid" 60 || fail "the guest did not end (status $?)"
e2e_wait_until 'notice=$(ctl H dialogtexts Orvanta 1100 2>/dev/null | grep "さんが終了または切断しました。")' 20 ||
  fail "the host showed no leave notice"
[ "$notice" = "${guest_name}さんが終了または切断しました。" ] || fail "the host's leave notice reads \"$notice\""
shot "leave-notice"
e2e_wait_until '! shown H ZrToolWinClass' 20 || fail "the host's game did not close after the notice"

# ---- The host ends ----
e2e_step "the host ends"
quit H silent
e2e_wait_exit "$host_pid" 60 || fail "the host did not end (status $?)"
echo "net_game: ok ($((SECONDS - began)) s)"
