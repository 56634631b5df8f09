#!/usr/bin/env bash
# A test lane whose Wine session does not start is started again once, and says so (a loaded
# machine now and then fails a session's start: its server, its first program or its desktop).
# A table of Wine servers that fail their start: once, after which the lane starts on the
# second try and runs a program; and every time, after which the lane says that it did not
# start again and fails. Each lane has a display of its own; its logs stay in
# build/e2e/lane_restart.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin lane_restart "$@"

# A Wine server that fails its first $1 starts (-p), then is the real one; -k always passes.
stand_in_server() {
  local server="$lane/wineserver-$1"
  printf '#!/bin/sh\ncase "$1" in -p*)\n  n=$(cat "%s.starts" 2>/dev/null || echo 0); echo $((n + 1)) >"%s.starts"\n  [ "$n" -ge %s ] || exit 1 ;;\nesac\nexec "%s" "$@"\n' \
    "$server" "$server" "$1" "$WINESERVER" >"$server"
  chmod +x "$server"
  echo "$server"
}

# failed starts, what the lane's start ends with
cases=(
  "1 0"
  "99 1"
)
for row in "${cases[@]}"; do
  read -r fails want <<<"$row"
  e2e_step "a Wine server that fails $fails of its starts"
  server=$(stand_in_server "$fails")
  prefix="$lane/prefix-$fails"
  log="$lane/lane-$fails.log"
  status=0
  (
    export WINESERVER="$server"
    tav_lane_begin "$prefix" "$build/tavctl.exe" hold || { tav_lane_end; exit 1; }
    # The lane that started runs programs.
    tav_wine cmd /c exit || { echo "lane_restart: no program runs in the lane" >&2; tav_lane_end; exit 3; }
    tav_lane_end
  ) 2>"$log" || status=$?
  E2E_LOGS+=("$log")
  [ "$status" = "$want" ] || fail "the lane's start ended with $status, not $want: $(tail -n 3 "$log")"
  grep -q "^wine-env: the Wine session of the lane $prefix did not start (the Wine server of $prefix did not start): the lane is started again$" "$log" ||
    fail "the lane did not say that it was started again: $(tail -n 3 "$log")"
  again="wine-env: the Wine session of the lane $prefix did not start again (the Wine server of $prefix did not start)"
  if [ "$want" = 1 ]; then
    grep -qxF "$again" "$log" || fail "the lane that did not start did not say so: $(tail -n 3 "$log")"
  else
    ! grep -qF "did not start again" "$log" || fail "the lane that started says it did not: $(tail -n 3 "$log")"
  fi
  starts=$(cat "$server.starts")
  [ "$starts" = 2 ] || fail "the server was started $starts times, not twice"
  note "the lane's start ended with $status after $starts starts of its server"
done
echo "lane_restart: ok"
