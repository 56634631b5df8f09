#!/usr/bin/env bash
# A test lane whose display or Wine session does not start is started again once, and says so
# (a loaded machine now and then fails a start: the window manager, the server, the first
# program or the desktop). A table of stand-ins that fail their start: the Wine server and the
# window manager, each once, after which the lane starts on the second try and runs a program;
# and the server every time, after which the lane says that it did not start again and fails.
# Each lane has a display of its own; its logs stay in build/e2e/lane_restart.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin lane_restart "$@"

# A stand-in for the program $2 (a path) that fails its first $3 starts (those whose first
# argument matches the pattern $4), then is the real one; it counts its starts in <itself>.starts.
# Prints its path, named $1.
stand_in() {
  local name="$1" real="$2" fails="$3" pattern="$4" path="$lane/stand-ins/$1-$3"
  mkdir -p "$path"
  printf '#!/bin/sh\ncase "$1" in %s)\n  n=$(cat "%s.starts" 2>/dev/null || echo 0); echo $((n + 1)) >"%s.starts"\n  [ "$n" -ge %s ] || exit 1 ;;\nesac\nexec "%s" "$@"\n' \
    "$pattern" "$path/$name" "$path/$name" "$fails" "$real" >"$path/$name"
  chmod +x "$path/$name"
  echo "$path/$name"
}

# what fails, how many of its starts, what the lane's start ends with, what the lane says failed
cases=(
  "server 1 0 the Wine server of PREFIX did not start"
  "openbox 1 0 the window manager did not start on :[0-9]+"
  "server 99 1 the Wine server of PREFIX did not start"
)
for row in "${cases[@]}"; do
  read -r what fails want failure <<<"$row"
  e2e_step "a stand-in $what that fails $fails of its starts"
  prefix="$lane/prefix-$what-$fails"
  failure=${failure//PREFIX/$prefix}
  log="$lane/lane-$what-$fails.log"
  case "$what" in
    server) stand=$(stand_in wineserver "$WINESERVER" "$fails" '-p*') ;;
    openbox) stand=$(stand_in openbox "$(command -v openbox)" "$fails" '*') ;;
  esac
  status=0
  (
    case "$what" in
      server) export WINESERVER="$stand" ;;
      openbox) export PATH="$(dirname "$stand"):$PATH" ;;
    esac
    tav_lane_begin "$prefix" "$build/tavctl.exe" hold || { tav_lane_end; exit 1; }
    # The lane that started runs programs, on a managed screen.
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "lane_restart: no window manager" >&2; tav_lane_end; exit 3; }
    tav_wine cmd /c exit || { echo "lane_restart: no program runs in the lane" >&2; tav_lane_end; exit 3; }
    tav_lane_end
  ) 2>"$log" || status=$?
  E2E_LOGS+=("$log")
  [ "$status" = "$want" ] || fail "the lane's start ended with $status, not $want: $(tail -n 3 "$log")"
  grep -qE "^wine-env: the Wine session of the lane $prefix did not start \($failure\): the lane is started again$" "$log" ||
    fail "the lane did not say that it was started again: $(tail -n 3 "$log")"
  if [ "$want" = 1 ]; then
    grep -qE "^wine-env: the Wine session of the lane $prefix did not start again \($failure\)$" "$log" ||
      fail "the lane that did not start did not say so: $(tail -n 3 "$log")"
  else
    ! grep -qF "did not start again" "$log" || fail "the lane that started says it did not: $(tail -n 3 "$log")"
  fi
  starts=$(cat "$stand.starts")
  [ "$starts" = 2 ] || fail "the $what was started $starts times, not twice"
  note "the lane's start ended with $status after $starts starts of the $what"
done
echo "lane_restart: ok"
