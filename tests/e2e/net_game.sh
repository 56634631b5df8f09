#!/usr/bin/env bash
# A network game between two programs on this machine, set up through the real dialogs with
# keys and clicks: one program hosts ("ネットワークゲーム送信側"), the other joins
# ("ネットワークゲーム受信側") at the host's address 127.0.0.1 over TCP/IP. The host picks the small
# map, the guest receives it (its progress dialog shows), each picks a nation in the conditions
# dialog in turn, play starts on both, and a chat line typed on the host appears in the guest's
# chat window, which opens by itself. With TAV_E2E_NET_PLAY=1 (the default) both then play a few
# turns with auto-play (Ctrl+F3) and stop; both tool panels must show the same turn and phase, a
# later one than at the start; then the guest quits and the host shows the leave notice. Each
# program runs in a Wine prefix of its own (the program allows one instance per prefix); the
# guest's prefix is made once per run, its big folder hard-linked. Screenshots of each step stay
# in build/e2e/net_game.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin net_game "$@"
play="${TAV_E2E_NET_PLAY:-1}"
host_prefix="$WINEPREFIX"
guest_prefix="$lane/prefix-guest"
work="$lane"

# ---- The guest's prefix: a copy of the base prefix with a Wine server of its own, started
# before the program ----
tav_copy_prefix "$TAV_BASE_PREFIX" "$guest_prefix" || fail "the guest's prefix could not be made"
E2E_PREFIXES+=("$guest_prefix")
e2e_on_exit 'env WINEPREFIX="$guest_prefix" "$WINESERVER" -k >/dev/null 2>&1'
WINEPREFIX="$guest_prefix" tav_start_server || fail "the guest's Wine server did not start"
e2e_program_copy "$dist" "$work/host"
e2e_program_copy "$dist" "$work/guest"

# Starts the game in prefix $1 and program folder $2; what Wine and the program print goes to
# the lane's logs.
start_program() {
  cd "$2"
  WINEPREFIX="$1" e2e_start tavrin.exe
}
gone() {  # pid seconds: 0 once the process has ended
  local i
  for i in $(seq 1 $(($2 * 4))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.25
  done
  return 1
}
host_pid=""
guest_pid=""

# The window driver in the host's or the guest's prefix ("env" prints the prefix).
hctl() { if [ "$1" = env ]; then echo "$host_prefix"; else WINEPREFIX="$host_prefix" e2e_ctl "$@"; fi; }
gctl() { if [ "$1" = env ]; then echo "$guest_prefix"; else WINEPREFIX="$guest_prefix" e2e_ctl "$@"; fi; }
e2e_on_exit 'echo "net_game: the host is ${host_pid:-?}, the guest ${guest_pid:-?}"' 
# The text of a control in UTF-8 (ctl function, window, control id).
text() { "$1" gettext "$2" "$3" 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r'; }
items() { "$1" items "$2" "$3" 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r'; }
# The visible X window of program $1 titled $2.
shown() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$2" ] && { echo "$w"; return 0; }
  done
  return 1
}
wait_shown() {  # pid title seconds
  local i
  for i in $(seq 1 $(($3 * 2))); do
    shown "$1" "$2" && return 0
    sleep 0.5
  done
  return 1
}
# Brings X window $1 to the front and makes it the active window: the window manager activates
# it; without one it is raised and focused, then its caption (which Wine draws itself then) is
# clicked, as two programs share the screen and only a click makes one of them the active one.
# A window just clicked is not clicked again (no double click).
fronted=""
fronted_at=0
front() {
  local now x y width key value
  if timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1; then
    sleep 0.3
    return 0
  fi
  now=$(date +%s%N)
  if [ "$1" = "$fronted" ] && [ $((now - fronted_at)) -lt 1500000000 ]; then return 0; fi
  xdotool windowraise "$1" 2>/dev/null || true
  timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || true
  x=0 y=0 width=0
  while IFS='=' read -r key value; do
    case "$key" in X) x="$value" ;; Y) y="$value" ;; WIDTH) width="$value" ;; esac
  done < <(xdotool getwindowgeometry --shell "$1" 2>/dev/null)
  xdotool mousemove $((x + width / 2)) $((y + 8)) click 1
  sleep 0.4
  fronted="$1"
  fronted_at=$(date +%s%N)
}
keys() {
  local window="$1"
  shift
  front "$window"
  xdotool key --clearmodifiers "$@"
}
# Clicks the middle of control $3 of dialog $2 (as the ctl function $1 finds it) in X window $4.
click() {
  local area cx cy cw ch enabled
  area=$("$1" control "$2" "$3" | tr -d '\r') || return 1
  read -r cx cy cw ch enabled <<<"$area"
  front "$4"
  xdotool mousemove $((cx + cw / 2)) $((cy + ch / 2)) click 1
  sleep 0.3
}
# Waits up to $4 seconds for control $3 of dialog $2 to be enabled.
wait_enabled() {
  local i area
  for i in $(seq 1 $(($4 * 2))); do
    area=$("$1" control "$2" "$3" 2>/dev/null | tr -d '\r') || true
    [ "${area##* }" = 1 ] && return 0
    sleep 0.5
  done
  return 1
}
# Waits up to $4 seconds for the text of control $3 of dialog $2 to read $5.
wait_text() {
  local i
  for i in $(seq 1 $(($4 * 2))); do
    [ "$(text "$1" "$2" "$3")" = "$5" ] && return 0
    sleep 0.5
  done
  return 1
}
# Types $2 into the edit $4 of dialog $3 (ctl $1, X window $5): clicked, emptied, typed.
type_into() {
  click "$1" "$3" "$4" "$5"
  xdotool key --clearmodifiers End shift+Home Delete
  xdotool type --delay 40 "$2"
  sleep 0.3
}
# Picks the first entry of the combo box $3 of dialog $2 (ctl $1, X window $4).
pick_first() {
  click "$1" "$2" "$3" "$4"
  sleep 0.3
  xdotool key --clearmodifiers Home Return
  sleep 0.5
}
# Ctrl+F12 in program $1 (frame $2); a question titled "Orvanta" is answered with its default.
quit() {
  local w i
  keys "$2" ctrl+F12
  for i in $(seq 1 10); do
    kill -0 "$1" 2>/dev/null || return 0
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      [ "$w" = "$2" ] && continue
      if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Orvanta" ]; then
        keys "$w" Return
        return 0
      fi
    done
    sleep 0.5
  done
}
# Opens the network submenu of the File menu of frame $1 (of the program that ctl $3 asks) and
# chooses its item $2 (0 or 1), each key once the menu it needs is open.
network_command() {
  keys "$1" alt+f
  WINEPREFIX=$("$3" env) e2e_wait_popups 1 10 || fail "Alt+F opened no File menu"
  xdotool key w
  WINEPREFIX=$("$3" env) e2e_wait_popups 2 10 || fail "W opened no network submenu"
  [ "$2" = 1 ] && xdotool key Down
  xdotool key Return
}

# The tool panel's turn number and phase icon of program $2 (side $1) cut from the screen
# into $3; the panel is brought to the front first.
turn_and_phase() {
  local w area ctl=hctl
  [ "$1" = host ] || ctl=gctl
  w=$(wait_shown "$2" "ツール" 10) || return 1
  front "$w"
  area=$("$ctl" client "ツール" | tr -d '\r') || return 1
  read -r X Y WIDTH HEIGHT <<<"$area"
  [ -n "$HEIGHT" ] || return 1
  shot screen
  convert "$SHOT" -crop "112x20+$((X + 38))+$((Y + 2))" +repage "$3"
}
# How many pixels two pictures of one size differ in.
pixels_apart() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# ---- Both programs start ----
e2e_step "both programs start"
# One after the other, so that each one's opening is the one on top when its key ends it.
start_program "$host_prefix" "$work/host"
host_pid=$E2E_PID
hctl wait ZrMainFrameWinClass 60 || fail "the host's main frame did not appear"
e2e_end_opening || fail "the host's opening did not end on a key"
start_program "$guest_prefix" "$work/guest"
guest_pid=$E2E_PID
gctl wait ZrMainFrameWinClass 60 || fail "the guest's main frame did not appear"
WINEPREFIX="$guest_prefix" e2e_end_opening || fail "the guest's opening did not end on a key"
host_frame=$(wait_shown "$host_pid" Orvanta 30) || fail "the host's frame is not on the screen"
guest_frame=$(wait_shown "$guest_pid" Orvanta 30) || fail "the guest's frame is not on the screen"
shot "start"
note "both programs started"

# ---- The host: File > ネットワークゲーム > 送信側; TCP/IP; the battlefield's name ----
network_command "$host_frame" 0 hctl
w=$(wait_shown "$host_pid" "ネットワークゲーム送信側" 20) || fail "the host's provider dialog did not open"
[ "$(items hctl "#dialog:ネットワークゲーム送信側" 3560)" = "ＴＣＰ／ＩＰ接続" ] ||
  fail "the providers are \"$(items hctl "#dialog:ネットワークゲーム送信側" 3560)\""
shot "host-provider"
keys "$w" Return
for i in $(seq 1 20); do
  [ -n "$(text hctl "#dialog:ネットワークゲーム送信側" 3610)" ] && break
  sleep 0.5
done
w=$(wait_shown "$host_pid" "ネットワークゲーム送信側" 10) || fail "the battlefield name did not ask"
type_into hctl "net-e2e" "#dialog:ネットワークゲーム送信側" 3610 "$w"
shot "host-battlefield"
keys "$w" Return
host_wait=$(wait_shown "$host_pid" "接続待ち" 20) || fail "the host's waiting dialog did not open"
note "the host waits for players"

# ---- The guest: 受信側; TCP/IP asks for the host's address; the search finds the session ----
network_command "$guest_frame" 1 gctl
w=$(wait_shown "$guest_pid" "ネットワークゲーム受信側" 20) || fail "the guest's provider dialog did not open"
keys "$w" Return
w=$(wait_shown "$guest_pid" "接続先の指定" 20) || fail "TCP/IP did not ask for the host's address"
type_into gctl "127.0.0.1" "#dialog:接続先の指定" 3611 "$w"
shot "guest-address"
keys "$w" Return
select_win=$(wait_shown "$guest_pid" "ホスト選択" 20) || fail "no host selection"
click gctl "#dialog:ホスト選択" 3 "$select_win"
wait_enabled gctl "#dialog:ホスト選択" 1 20 || fail "the search found no session"
found=$(items gctl "#dialog:ホスト選択" 3061)
case "$found" in net-e2e*) ;; *) fail "the guest found \"$found\"" ;; esac
shot "guest-found"
click gctl "#dialog:ホスト選択" 1 "$select_win"
wait_shown "$guest_pid" "接続待ち" 20 >/dev/null || fail "the guest's waiting dialog did not open"
wait_enabled hctl "#dialog:接続待ち" 1 20 || fail "the host's OK stays disabled with a guest connected"
wait_text gctl "#dialog:接続待ち" 3060 10 "ようこそ！接続確認できました。" || fail "the guest was not welcomed"
slots=$(items hctl "#dialog:接続待ち" 3061)
echo "$slots" | grep -q "^｜－Ｎｏ．2：" || fail "the host's slot list is \"$slots\""
shot "waiting"
note "the guest joined: $(echo "$slots" | head -n 2 | tr '\n' ' ')"

# ---- The host goes on and picks the small map; the guest receives it ----
keys "$host_wait" Return
picker=$(wait_shown "$host_pid" "開く" 20) || fail "the host's map picker did not open"
wait_text gctl "#dialog:接続待ち" 3060 10 "ホストがマップを選択中です。" || fail "the guest was not told of the map choice"
sleep 1
keys "$picker" alt+n
sleep 0.3
xdotool type --delay 40 "small.ozm"
sleep 0.5
shot "host-map"
# The watcher is polling (it says so) before the key that starts the transfer is pressed.
gctl seen "データ受信中" 60 >"$lane/seen.out" &
watcher=$!
e2e_wait_until 'grep -q watching "$lane/seen.out"' 30 || fail "the guest's watcher did not start"
keys "$picker" Return
wait "$watcher" || fail "the guest showed no receive progress"
note "the guest received the map"
hconditions=$(wait_shown "$host_pid" "条件設定" 40) || fail "the host's conditions did not open"
gconditions=$(wait_shown "$guest_pid" "条件設定" 40) || fail "the guest's conditions did not open"
[ "$(stat -c %s "$work/guest/temp.ozm" 2>/dev/null || echo 0)" = 41870 ] || fail "the guest has no temp.ozm of a map's size"
[ "$(text gctl "#dialog:条件設定" 3001)" = "小島の決戦" ] || fail "the guest's conditions show \"$(text gctl "#dialog:条件設定" 3001)\""
sleep 1
shot "conditions"

# ---- Each picks a nation in turn: the host BLUE, the guest RED; the host starts ----
host_status=$(text hctl "#dialog:条件設定" 3060)
case "$host_status" in *さん参加国を選択してください) ;; *) fail "the host's status reads \"$host_status\"" ;; esac
pick_first hctl "#dialog:条件設定" 3012 "$hconditions"
[ "$(text hctl "#dialog:条件設定" 3012)" = "Player1" ] || fail "BLUE shows \"$(text hctl "#dialog:条件設定" 3012)\""
click hctl "#dialog:条件設定" 20001 "$hconditions"
wait_enabled gctl "#dialog:条件設定" 20001 20 || fail "the guest's turn did not come"
guest_status=$(text gctl "#dialog:条件設定" 3060)
case "$guest_status" in *さん参加国を選択してください) ;; *) fail "the guest's status reads \"$guest_status\"" ;; esac
shot "guest-turn"
pick_first gctl "#dialog:条件設定" 3024 "$gconditions"
[ "$(text gctl "#dialog:条件設定" 3024)" = "Player2" ] || fail "RED shows \"$(text gctl "#dialog:条件設定" 3024)\""
click gctl "#dialog:条件設定" 20001 "$gconditions"
wait_text hctl "#dialog:条件設定" 3060 20 "全員の設定が終了しました" || fail "the host did not hear every choice"
[ "$(text hctl "#dialog:条件設定" 20001)" = "戦場へ" ] || fail "the host's button reads \"$(text hctl "#dialog:条件設定" 20001)\""
wait_enabled hctl "#dialog:条件設定" 20001 10 || fail "the host's final button stays disabled"
shot "all-chosen"
click hctl "#dialog:条件設定" 20001 "$hconditions"
wait_shown "$host_pid" "ツール" 60 >/dev/null || fail "play did not start on the host"
wait_shown "$guest_pid" "ツール" 60 >/dev/null || fail "play did not start on the guest"
sleep 2
shot "play"
note "play started on both"

# ---- A chat line typed on the host opens the guest's chat window ----
keys "$host_frame" ctrl+shift+c
hchat=$(wait_shown "$host_pid" "チャット" 20) || fail "Ctrl+Shift+C opened no chat on the host"
type_into hctl "hello from the host" "#dialog:チャット" 3068 "$hchat"
keys "$hchat" Return
wait_shown "$guest_pid" "チャット" 20 >/dev/null || fail "the guest's chat window did not open"
sleep 1
lines=$(items gctl "#dialog:チャット" 3062)
case "$lines" in 0*">hello from the host") ;; *) fail "the guest's chat shows \"$lines\"" ;; esac
shot "chat"
note "the chat line arrived: $lines"

if [ "$play" = 1 ]; then
  # ---- A few turns with auto-play on both; auto-play off; both show the same position ----
  # A network game cannot be saved (only a local one can), so the position is read off the
  # tool panels: the turn number and the phase icon of the nation in charge.
  position() { turn_and_phase "$1" "$2" "$work/position-$3.png" || fail "the $1's tool panel is not on the screen"; }
  position host "$host_pid" start
  # Auto-play takes over from the next phase on: the host ends the phase it has in hand.
  keys "$host_frame" ctrl+F3
  keys "$guest_frame" ctrl+F3
  sleep 0.5
  keys "$host_frame" ctrl+e
  sleep 45
  shot "auto-play"
  keys "$host_frame" ctrl+F3
  keys "$guest_frame" ctrl+F3
  sleep 20
  position host "$host_pid" host
  position guest "$guest_pid" guest
  shot "stopped"
  [ "$(pixels_apart "$work/position-host.png" "$work/position-guest.png")" = 0 ] ||
    fail "the host and the guest show different positions (position-host.png, position-guest.png)"
  [ "$(pixels_apart "$work/position-start.png" "$work/position-host.png")" != 0 ] ||
    fail "auto-play played no phase: the position is the start's"
  note "both show the same position after auto-play"

  # ---- The guest quits; the host shows the leave notice ----
  quit "$guest_pid" "$guest_frame"
  gone "$guest_pid" 60 || fail "the guest did not end"
  for i in $(seq 1 40); do
    notice=""
    for w in $(xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null); do
      [ "$w" = "$host_frame" ] && continue
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Orvanta" ] && notice="$w"
    done
    [ -n "$notice" ] && break
    sleep 0.25
  done
  [ -n "$notice" ] || fail "the host showed no leave notice"
  shot "leave-notice"
  note "the host shows the leave notice"
fi

# ---- The programs end (a game still open asks "このゲームを終了しますか？": はい) ----
if kill -0 "$guest_pid" 2>/dev/null; then quit "$guest_pid" "$guest_frame"; fi
quit "$host_pid" "$host_frame"
gone "$host_pid" 60 || fail "the host did not end"
gone "$guest_pid" 60 || fail "the guest did not end"
echo "net_game: ok ($((SECONDS - began)) s)"
