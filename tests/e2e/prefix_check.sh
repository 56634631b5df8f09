#!/usr/bin/env bash
# A Wine prefix that lacks what the programs need is never taken as ready. A table of stand-ins
# for Wine's loader whose start of wineboot leaves the tests' base prefix without what Wine's
# set-up file (wine.inf) writes (it writes the prefix's stamp first, so that the installation is
# skipped), or removes the Wine server's folder while the installation runs (so that neither
# `wineserver -w` nor the next program finds that server, and a second one could write its
# registry over the first one's); each lane with a base prefix of its own:
# - a base prefix that an earlier run marked ready, whose registry lost what wine.inf wrote, and
#   a wineboot that skips the installation once: the lane says that the prefix lacks the
#   services and is made again, says so again after the first making, then starts, and a program
#   in it sees the drives C: and Z:;
# - a base prefix marked ready whose registry is whole but in which a program sees no Z:, and a
#   wineboot that skips the installation every time: made again twice, then the lane fails with
#   one line that names what the prefix lacks and wineboot's log; a second lane of the same run
#   says that line alone at once, and starts no wineboot;
# - a fresh base prefix whose server's folder goes during the installation: the preparation waits
#   for that server to end, and the prefix comes out whole at its first making;
# - a player's prefix (tools/play.sh) in which no program starts: `wineboot -u` cannot mend it,
#   so it is made again, keeping the file the player saved in it and the folder's display record.
# Each lane has a display of its own; its logs stay in build/e2e/prefix_check.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin prefix_check "$@"
root="$(cd "$here/../.." && pwd)"

# A stand-in for Wine's loader: its first $3 starts of wineboot do $2 (skip: write the prefix's
# stamp first; away: remove the server's folder once the installation runs), then it is Wine's
# own. It counts those starts in <itself>.starts, and notes in <itself>.away the folder it
# removed. Prints its path, named $1.
stand_in() {
  local path="$lane/stand-ins/$1"
  mkdir -p "$path"
  cat >"$path/wine" <<EOF
#!/usr/bin/env bash
source "$root/tools/wine-env.sh"
if [ "\$1" = wineboot ]; then
  n=\$(cat "\$0.starts" 2>/dev/null || echo 0)
  echo \$((n + 1)) >"\$0.starts"
  if [ "\$n" -lt $3 ]; then
    case $2 in
      skip) mkdir -p "\$WINEPREFIX"; stat -c %Y /usr/share/wine/wine.inf >"\$WINEPREFIX/.update-timestamp" ;;
      away)
        ( for i in \$(seq 1 1200); do
            tav_prefix_processes "\$WINEPREFIX" | grep -q 'InstallHinfSection DefaultInstall' && break
            sleep 0.1
          done
          entry=\$(cat "\$WINEPREFIX/wineserver")
          case "\$entry" in /*) folder="\$entry" ;; *) folder="\${TMPDIR:-/tmp}/\$entry" ;; esac
          rm -rf "\$folder" && echo "\$folder" >>"\$0.away" ) </dev/null >/dev/null 2>&1 & ;;
    esac
  fi
fi
exec "$WINE" "\$@"
EOF
  chmod +x "$path/wine"
  echo "$path/wine"
}

# A base prefix $1 as an earlier run left it, marked ready: a copy of the tests' prepared one
# whose registry lost what wine.inf wrote (lost: the registry files of a server that wrote its
# own over them, with not even wineboot's keys), or in which no program sees Z: (blind).
earlier_base() {
  if [ "$2" = lost ]; then
    e2e_lost_prefix "$1"
  else
    tav_copy_prefix "$TAV_BASE_PREFIX" "$1" && rm "$1/dosdevices/z:" && touch "$1/.tav-ready-2" ||
      fail "the prefix $1 could not be made"
  fi
}

# Begins a lane whose base prefix is $1, with Wine's loader $2, in a display of its own, and
# asks a program in it for its drives; its words go to the log $3. Ends with the lane's start's
# status (3 when the program does not see C: and Z:).
lane_with() {
  (
    export TAV_BASE_PREFIX="$1" WINE="$2" TAV_CTL="$build/tavctl.exe"
    tav_lane_begin "${1%/*}/lane-${1##*/}" "$build/tavctl.exe" hold || { tav_lane_end; exit 1; }
    seen=$(tav_wine "$build/tavctl.exe" drives | tr -d '\r')
    tav_lane_end
    [ "$seen" = "C: Z:" ] || { echo "prefix_check: a program of the lane sees the drives \"$seen\""; exit 3; }
  ) >"$3" 2>&1
}

lacked=$E2E_LOST_LACKS
# the base prefix, what the stand-in does and in how many of its starts, what the lane's start
# ends with, how many wineboots the lane starts, what the lane says the prefix lacked before its
# first making (- for a fresh one) and after each making that came out lacking (- for none)
cases=(
  "lost skip 1 0 2 $lacked|$lacked"
  "blind skip 99 1 2 the drives C: and Z: as a program sees them (it sees C:)|$lacked"
  "fresh away 1 0 1 -|-"
)
for row in "${cases[@]}"; do
  read -r start does fails want boots rest <<<"$row"
  before=${rest%|*} after=${rest#*|}
  e2e_step "a base prefix $start, and a wineboot that does $does $fails times"
  base="$lane/$start/base"
  log="$lane/$start.log"
  boot_log="$base.wineboot.log"
  mkdir -p "$lane/$start"
  [ "$start" = fresh ] || earlier_base "$base" "$start"
  stand=$(stand_in "$start" "$does" "$fails")
  status=0
  lane_with "$base" "$stand" "$log" || status=$?
  E2E_LOGS+=("$log")
  [ "$status" = "$want" ] || fail "the lane's start ended with $status, not $want: $(tail -n 3 "$log")"
  # What the lane said of its base prefix, line by line.
  said=$(grep '^wine-env: ' "$log" || true)
  told=()
  [ "$before" = - ] || told+=("wine-env: the Wine prefix $base, made before, lacks $before: it is made again")
  [ "$after" = - ] ||
    told+=("wine-env: the Wine prefix $base lacks $after after wineboot: it is made again (what wineboot said: $boot_log)")
  [ "$want" = 0 ] ||
    told+=("wine-env: the Wine prefix $base could not be made whole: after two tries it lacks $after (what wineboot said: $boot_log)")
  [ "$said" = "$(printf '%s\n' "${told[@]}" | sed '/^$/d')" ] ||
    fail "the lane said of its base prefix: ${said:-nothing}; not: $(printf '%s\n' "${told[@]}")"
  starts=$(cat "$stand.starts")
  [ "$starts" = "$boots" ] || fail "wineboot was started $starts times, not $boots"
  [ "$(grep -c '^---- .*: wineboot -i in ' "$boot_log")" = "$boots" ] || fail "wineboot's log $boot_log does not hold its $boots makings"
  if [ "$want" = 0 ]; then
    lacks=$(tav_prefix_lacks "$base")
    [ -z "$lacks" ] || fail "the base prefix the lane copied lacks $lacks"
  else
    e2e_step "a second lane of the same run on that base prefix"
    second="$lane/$start-again.log"
    status=0
    lane_with "$base" "$stand" "$second" || status=$?
    E2E_LOGS+=("$second")
    [ "$status" = 1 ] || fail "the second lane's start ended with $status, not 1: $(tail -n 3 "$second")"
    [ "$(cat "$second")" = "$(tail -n 1 <<<"$said")" ] || fail "the second lane said: $(cat "$second")"
    [ "$(cat "$stand.starts")" = "$boots" ] || fail "the second lane started wineboot again"
  fi
  if [ "$does" = away ]; then
    [ -s "$stand.away" ] || fail "the stand-in removed no server folder"
    note "the server's folder $(cat "$stand.away") went during the installation"
  fi
  note "the lane's start ended with $status after $starts starts of wineboot"
done
e2e_step "a player's prefix that wineboot -u cannot mend"
# A player's prefix (tools/play.sh) whose registry lost what wine.inf wrote and whose system
# files are gone (a making cut short before it wrote them: no program starts there, nor
# wineboot -u), with a file the player saved in it and the record of the folder's display:
# mended in place first, then made again keeping both, and whole.
player="$lane/player/.wine"
mkdir -p "$lane/player"
earlier_base "$player" lost
rm -rf "$player/drive_c/windows"
mine=$(find "$player/drive_c/users" -mindepth 2 -maxdepth 2 -type d -name "Saved Games" | head -n 1)
[ -n "$mine" ] || fail "the copied prefix has no user's Saved Games folder"
echo "a game the player saved" >"$mine/mine.ozg"
echo "7 4242" >"$player/.tav-display"
log="$lane/player.log"
status=0
(export TAV_SHARED_PREFIX=1 WINEPREFIX="$player" TAV_CTL="$build/tavctl.exe"; tav_prepare_prefix) >"$log" 2>&1 || status=$?
E2E_LOGS+=("$log")
[ "$status" = 0 ] || fail "the player's prefix was not mended (status $status): $(tail -n 3 "$log")"
said=$(grep '^wine-env: ' "$log" || true)
[ "$said" = "wine-env: the Wine prefix $player, made before, lacks $lacked: it is mended (wineboot -u)
wine-env: the Wine prefix $player lacks $lacked after wineboot: it is made again, keeping the player's files (drive_c/users) (what wineboot said: $player.wineboot.log)" ] ||
  fail "the player's prefix's preparation said: ${said:-nothing}"
[ "$(grep -o '^---- .*: wineboot -[iu] in ' "$player.wineboot.log" | sed 's/.*: //')" = "wineboot -u in 
wineboot -i in " ] || fail "wineboot's log $player.wineboot.log does not hold the mending and the making"
lacks=$(tav_prefix_lacks "$player")
[ -z "$lacks" ] || fail "the player's prefix lacks $lacks"
[ "$(cat "$mine/mine.ozg" 2>/dev/null)" = "a game the player saved" ] || fail "the player's saved file is gone"
[ "$(cat "$player/.tav-display" 2>/dev/null)" = "7 4242" ] || fail "the folder's display record is gone"
echo "prefix_check: ok"
