# Sourced by the scripts that run Windows programs: the Wine prefixes, a private Xvfb display,
# the Japanese code page and stable font substitutes.
#
# Prefixes: the tests' base prefix is build/wineprefix (made once, and checked to be whole before
# it is copied: tav_prepare_prefix); every test runs in a lane of its own (tav_lane_begin), a copy
# of the base with its own Wine server and its own display, so that tests run side by side and
# none can reach another's windows. A player's folder has a prefix of its own (tools/play.sh),
# which no test touches, checked at each start and mended when it is not whole.
TAV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINE=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver
TAV_BASE_PREFIX="$TAV_ROOT/build/wineprefix"
export WINEPREFIX="${WINEPREFIX:-$TAV_BASE_PREFIX}"
export WINEARCH=win64
# Wine's error channel stays on, so that a program's log shows why it hung or failed; its
# fixme channel, which names every unimplemented corner the programs brush past, is off.
export WINEDEBUG="${WINEDEBUG:--all,err+all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Runs a Windows program with the Japanese code page (LC_ALL is passed to Wine only: this
# shell may have no such locale).
tav_wine() { env LC_ALL=ja_JP.UTF-8 "$WINE" "$@"; }

# Starts a private Xvfb unless DISPLAY already names a usable one (TAV_XVFB=1 forces one), with
# a small window manager on it, as a desktop has (TAV_WM=none for none). What this shell starts,
# only this shell stops (tav_stop_own_display): a script run inside another that made the display
# uses it and leaves it alone. Xvfb picks a free display number itself and names it once it
# accepts clients (-displayfd), so nothing waits a guessed time.
tav_start_display() {
  if [ -n "${DISPLAY:-}" ] && [ "${TAV_XVFB:-0}" != 1 ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  tav_new_display || return 1
  TAV_DISPLAY_OWNER=$BASHPID
  # Should this shell be killed before it can stop them (a test's time-out), the programs of its
  # prefix, the display and its window manager go with it (the watcher holds none of the
  # shell's output open). A prefix that other programs share (TAV_SHARED_PREFIX=1) is left
  # alone: only the display goes, and the programs on it with it.
  local ends_prefix=1
  [ "${TAV_SHARED_PREFIX:-0}" != 1 ] || ends_prefix=0
  ( trap '' HUP INT; while kill -0 "$TAV_DISPLAY_OWNER" 2>/dev/null; do sleep 1; done
    [ "$ends_prefix" = 0 ] || "$WINESERVER" -k; kill ${TAV_WM_PID:-} "$TAV_XVFB_PID" ) </dev/null >/dev/null 2>&1 &
  TAV_WATCH_PID=$!
  return 0
}

# Starts an Xvfb display and its window manager (tav_start_window_manager), sets DISPLAY,
# TAV_XVFB_PID and TAV_WM_PID. With "detached", both run in a session of their own, so that
# the signals of this shell's terminal (Ctrl+C, its closing) do not reach them: another shell's
# program may be using the display. 1, said on stderr, when Xvfb did not start.
tav_new_display() {
  local fifo n="" pid run=()
  [ "${1:-}" != detached ] || run=(setsid)
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/tav-displayfd.XXXXXX")
  mkfifo "$fifo"
  "${run[@]}" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
  pid=$!
  read -r -t 60 n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ] || ! kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    TAV_SESSION_FAILURE="Xvfb did not start"
    echo "wine-env: $TAV_SESSION_FAILURE" >&2
    return 1
  fi
  export DISPLAY=":$n"
  TAV_XVFB_PID=$pid
  TAV_WM_PID=""
  if ! tav_start_window_manager "${run[@]}"; then
    kill "$pid" 2>/dev/null || true
    TAV_XVFB_PID=""
    return 1
  fi
}

# Starts openbox on DISPLAY (through the command $@, when given: setsid) and waits until it
# manages the screen (it announces itself on the root window); without openbox, or with
# TAV_WM=none, the display stays unmanaged. 1 when openbox ended or did not manage the screen
# within a minute (stopped then, TAV_SESSION_FAILURE says so): windows on an unmanaged screen
# have no frames and take no focus from a click, which no test expects. It manages the screen
# in a fraction of a second on a quiet machine; the minute is for a loaded one.
tav_start_window_manager() {
  [ "${TAV_WM:-openbox}" != none ] || return 0
  if ! command -v openbox >/dev/null 2>&1; then
    echo "wine-env: openbox is missing, the display has no window manager" >&2
    return 0
  fi
  # What openbox says goes to a file (it keeps it for its whole life), so that a start that
  # failed tells why.
  local said
  said=$(mktemp "${TMPDIR:-/tmp}/tav-openbox.XXXXXX") || said=/dev/null
  "$@" openbox --sm-disable --config-file "$TAV_ROOT/tools/openbox-rc.xml" </dev/null >"$said" 2>&1 &
  TAV_WM_PID=$!
  local since=$SECONDS
  while kill -0 "$TAV_WM_PID" 2>/dev/null && [ $((SECONDS - since)) -lt 60 ]; do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      [ "$said" = /dev/null ] || rm -f "$said"
      return 0
    fi
    sleep 0.1
  done
  kill "$TAV_WM_PID" 2>/dev/null || true
  TAV_WM_PID=""
  TAV_SESSION_FAILURE="the window manager did not start on $DISPLAY"
  if [ "$said" != /dev/null ]; then
    [ ! -s "$said" ] || TAV_SESSION_FAILURE+=" (openbox: $(tail -n 2 "$said" | tr '\n' ' ' | sed 's/ $//'))"
    rm -f "$said"
  fi
  echo "wine-env: $TAV_SESSION_FAILURE" >&2
  return 1
}

# ---- A prefix made whole ----
#
# Design notes:
# 1. A prefix is whole when it holds what the programs need of it: the services that Wine's
#    set-up file (wine.inf) installs (the drive service MountMgr above all: without it a program
#    sees no drive, and a file dialog lists none), the font substitutes the dialogs are laid out
#    for, and the drives C: and Z: as a program sees them. Neither ".update-timestamp" nor our
#    marker proves it: wineboot writes the stamp before the installation runs, and a later
#    wineboot whose stamp matches skips the installation.
# 2. The registry lives in the Wine server's memory until the server ends and writes it out. A
#    second server started on the prefix while the first still runs (its folder in TMPDIR gone,
#    so that neither `wineserver -w` nor the next program finds it) loads the files as they were
#    and writes its registry over the first one's when it ends: every program starts (their files
#    are there), and the registry lacks all that wine.inf wrote. So each step of a preparation
#    waits until no process of the prefix runs (/proc shows them) before the next one starts.
# 3. The cheap check reads the registry files and starts no Wine. The program's view (the
#    window driver's "drives", TAV_CTL) costs a Wine start: it is asked when a prefix is made and,
#    for the tests' base prefix made before, once per run (the ctest that started this shell).
# 4. A prefix that fails the check is made again, twice in all at most, saying why; what wineboot
#    and the commands after it said is kept in "<prefix>.wineboot.log" beside it. One that cannot
#    be made whole fails with one line that names what it lacks and the log, and the later
#    lanes of the same run fail with that line at once ("<prefix>.checked" keeps the run's word).
# 5. A player's prefix (TAV_SHARED_PREFIX=1) may hold what the player saved inside it: it is
#    mended in place first (`wineboot -u` forces wine.inf's installation), then made again with
#    the player's files kept, and only while none of its programs runs.

# The services of wine.inf that the programs depend on, and the font substitutes
# ("name=font") of HKCU\Software\Wine\Fonts\Replacements.
TAV_PREFIX_SERVICES=(MountMgr PlugPlay RpcSs nsiproxy)
TAV_FONT_SUBSTITUTES=("ＭＳ ゴシック=IPAGothic" "ＭＳ 明朝=IPAMincho" "ＭＳ Ｐゴシック=IPAPGothic" "MS UI Gothic=IPAGothic")
# The window driver whose "drives" shows a program's view of the drives; without it (a tree
# whose tests were never built) the check reads the registry alone.
TAV_CTL="${TAV_CTL:-$TAV_ROOT/build/win64/tavctl.exe}"

# Text $1 as Wine writes it in its registry files: a character past ASCII as \x and its
# code in hex (four digits when a hex digit follows), a backslash or quote after a backslash.
tav_reg_text() {
  local hex out="" i u next c
  hex=$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16BE | od -An -v -tx1 | tr -d ' \n')
  for ((i = 0; i < ${#hex}; i += 4)); do
    u=$((16#${hex:i:4}))
    next=0
    [ $((i + 4)) -ge ${#hex} ] || next=$((16#${hex:i+4:4}))
    if [ "$u" -gt 127 ]; then
      if ((next >= 48 && next <= 57 || next >= 65 && next <= 70 || next >= 97 && next <= 102)); then
        printf -v c '\\x%04x' "$u"
      else
        printf -v c '\\x%x' "$u"
      fi
    else
      printf -v c '%b' "\\x${hex:i+2:2}"
      [ "$c" != '\' ] && [ "$c" != '"' ] || c="\\$c"
    fi
    out+=$c
  done
  printf '%s' "$out"
}

# What the Wine prefix $1 lacks of what the programs need, as its registry files show it ("the
# services MountMgr, RpcSs; the font substitutes ＭＳ 明朝"); nothing when it lacks nothing.
# Starts no Wine. The files are what the prefix's last server wrote out when it ended.
tav_prefix_lacks() {
  local prefix="$1" name services="" fonts="" font said=""
  if [ ! -s "$prefix/system.reg" ] || [ ! -s "$prefix/user.reg" ]; then
    echo "its registry (system.reg, user.reg)"
    return 0
  fi
  for name in "${TAV_PREFIX_SERVICES[@]}"; do
    grep -qiF "[System\\\\CurrentControlSet\\\\Services\\\\$name]" "$prefix/system.reg" || services+=", $name"
  done
  local substitutes
  substitutes=$(awk '/^\[/ { inside = (index(tolower($0), "[software\\\\wine\\\\fonts\\\\replacements]") == 1); next }
                     inside' "$prefix/user.reg")
  for font in "${TAV_FONT_SUBSTITUTES[@]}"; do
    grep -qxF "\"$(tav_reg_text "${font%%=*}")\"=\"${font#*=}\"" <<<"$substitutes" || fonts+=", ${font%%=*}"
  done
  [ -z "$services" ] || said="the services ${services#, }"
  [ -z "$fonts" ] || said+="${said:+; }the font substitutes ${fonts#, }"
  printf '%s' "$said"
}

# What WINEPREFIX lacks of the drives C: and Z: as a program sees them (the window driver's
# "drives"): "the drives C: and Z: as a program sees them (it sees none)"; nothing when the
# program sees both, or when there is no window driver to ask. Its words go to the log $1.
tav_prefix_drives_lack() {
  [ -f "$TAV_CTL" ] || return 0
  local seen
  seen=$(tav_wine "$TAV_CTL" drives 2>>"$1" | tr -d '\r') || true
  echo "---- the drives a program sees: ${seen:-none}" >>"$1"
  [[ " $seen " != *" C: "* || " $seen " != *" Z: "* ]] || return 0
  printf 'the drives C: and Z: as a program sees them (it sees %s)' "${seen:-none}"
}

# Waits until no process of WINEPREFIX runs, its server among them, as /proc shows them
# (`wineserver -w` finds the server through its folder in TMPDIR, and returns at once when that
# folder is gone though the server runs and has not yet written the registry out). 1 when some
# still run after two minutes: they are ended, and the log $1 names them.
tav_wait_prefix_ends() {
  local since=$SECONDS left
  "$WINESERVER" -w >/dev/null 2>&1 || true
  while left=$(tav_prefix_processes "$WINEPREFIX") && [ -n "$left" ]; do
    if [ $((SECONDS - since)) -ge 120 ]; then
      echo "---- still running after two minutes, ended:" >>"$1"
      echo "$left" >>"$1"
      kill -9 $(cut -d ' ' -f 1 <<<"$left") 2>/dev/null || true
      return 1
    fi
    sleep 0.2
  done
}

# Makes WINEPREFIX (try $2), its words appended to the log $1: wineboot in a fresh folder, then
# the font substitutes, each step waited for (tav_wait_prefix_ends). A player's prefix is updated
# in place first (`wineboot -u` forces wine.inf's installation), and made again only at the
# second try, keeping the player's files (drive_c/users, where a dialog saves by default) and
# its display's record (tav_share_display). Whether it came out whole is for the caller to check.
tav_make_prefix() {
  local log="$1" how=(wineboot -i) key='HKCU\Software\Wine\Fonts\Replacements' font status path
  if [ "${TAV_SHARED_PREFIX:-0}" = 1 ] && [ "$2" = 1 ]; then
    [ ! -f "$WINEPREFIX/.update-timestamp" ] || how=(wineboot -u)
  else
    # What an earlier preparation left (cut short, or not whole) goes: a wineboot whose stamp
    # matches would skip the installation.
    [ -z "$(tav_prefix_processes "$WINEPREFIX")" ] || "$WINESERVER" -k >/dev/null 2>&1 || true
    tav_wait_prefix_ends "$log" || true
    if [ "${TAV_SHARED_PREFIX:-0}" = 1 ]; then
      rm -rf "$WINEPREFIX"/*.reg "$WINEPREFIX/.update-timestamp" "$WINEPREFIX/dosdevices"
      for path in "$WINEPREFIX"/drive_c/* "$WINEPREFIX"/drive_c/.[!.]*; do
        [ "$path" = "$WINEPREFIX/drive_c/users" ] || rm -rf "$path"
      done
    else
      rm -rf "$WINEPREFIX"
    fi
  fi
  # wineboot rewrites the files it installs in place: a player's prefix copied with hard links
  # (as the tests copy theirs) would have them rewritten under every program of the prefixes it
  # shares them with.
  [ "${TAV_SHARED_PREFIX:-0}" != 1 ] || tav_own_files "$WINEPREFIX/drive_c"
  mkdir -p "$WINEPREFIX"
  echo "---- $(date '+%F %T'): ${how[*]} in $WINEPREFIX (try $2)" >>"$log"
  status=0
  tav_wine "${how[@]}" >>"$log" 2>&1 || status=$?
  echo "---- ${how[*]} ended with status $status" >>"$log"
  tav_wait_prefix_ends "$log" || return 0
  for font in "${TAV_FONT_SUBSTITUTES[@]}"; do
    tav_wine reg add "$key" /v "${font%%=*}" /d "${font#*=}" /f >>"$log" 2>&1 ||
      echo "---- the font substitute ${font%%=*} could not be written" >>"$log"
  done
  # Windows are managed: the display has a window manager (tav_start_window_manager), which
  # frames, stacks and activates them as a desktop does.
  tav_wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >>"$log" 2>&1 || true
  # A test program that crashes ends with Wine's report of the crash in its log, instead of
  # waiting in Wine's crash dialog for a click until the test's time-out. A player's prefix
  # keeps the dialog.
  [ "${TAV_SHARED_PREFIX:-0}" = 1 ] ||
    tav_wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >>"$log" 2>&1 || true
  tav_wait_prefix_ends "$log" || true
}

# Makes every file under $1 that is a hard link of a file elsewhere a file of its own, with the
# same contents and times. A program that writes a file in place writes it for every link:
# wineboot rewriting the system files of one test's copied prefix rewrote them under the
# programs of every other lane, and one crashed reading shell32.dll's icons in its file dialog.
tav_own_files() {
  local file
  find "$1" -type f -links +1 -print0 2>/dev/null | while IFS= read -r -d '' file; do
    cp -p "$file" "$file.tav-own" && mv -f "$file.tav-own" "$file"
  done
}

# The run this shell belongs to: TAV_RUN_ID when a script that runs the tests named its run
# (tools/test.sh, which checks the prefix before its ctest), else the ctest that started it
# ("ctest <process> <start time>"), or this shell when none did. The lanes of one run check a
# prefix made before once.
tav_run_id() {
  [ -z "${TAV_RUN_ID:-}" ] || { echo "$TAV_RUN_ID"; return 0; }
  local pid=$BASHPID stat rest
  while [ "$pid" -gt 1 ] && stat=$(cat "/proc/$pid/stat" 2>/dev/null); do
    read -r -a rest <<<"${stat##*) }"
    if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = ctest ]; then
      echo "ctest $pid ${rest[19]}"
      return 0
    fi
    pid=${rest[1]}
  done
  read -r -a rest <<<"$(sed 's/.*) //' "/proc/$$/stat")"
  echo "shell $$ ${rest[19]}"
}

# Makes the Wine prefix WINEPREFIX whole once, with the font substitutes the dialogs are laid
# out for, or checks one made before (see the design notes above): 0 with a whole prefix; 1,
# said in one line on stderr, when it could not be made whole. Tests started side by side make
# it once: the first takes the lock beside the prefix, the others wait for it.
tav_prepare_prefix() {
  local lock log="$WINEPREFIX.wineboot.log" record="$WINEPREFIX.checked" marker="$WINEPREFIX/.tav-ready-2"
  local run word="" lacks="" try shared=0 line logged=0
  [ "${TAV_SHARED_PREFIX:-0}" != 1 ] || shared=1
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec {lock}>"$WINEPREFIX.lock"
  flock "$lock"
  run=$(tav_run_id)
  [ "$(head -n 1 "$record" 2>/dev/null)" != "$run" ] || word=$(sed -n 2p "$record")
  if [ -n "$word" ] && [ "$word" != whole ]; then
    echo "$word" >&2
    exec {lock}>&-
    return 1
  fi
  local mend="made again" again="made again"
  [ "$shared" = 0 ] || mend="mended (wineboot -u)" again="made again, keeping the player's files (drive_c/users)"
  if [ "$shared" = 1 ] && [ -n "$(tav_prefix_processes "$WINEPREFIX")" ]; then
    # The other program of a player's folder runs in it: its files are what the last session
    # wrote out, and nothing is installed beside a running program.
    lacks=$(tav_prefix_lacks "$WINEPREFIX")
    [ -z "$lacks" ] ||
      echo "wine-env: the Wine prefix $WINEPREFIX lacks $lacks: it is mended at a start while none of its programs runs" >&2
  elif [ -f "$marker" ]; then
    lacks=$(tav_prefix_lacks "$WINEPREFIX")
    # A player's prefix is checked by its files alone at each start; the tests' once a run by
    # a program too.
    if [ -z "$lacks" ] && [ "$shared" = 0 ] && [ -z "$word" ]; then
      # The log tells of this preparation alone: this check, and the makings that may follow.
      echo "---- $(date '+%F %T'): the prefix made before, checked by a program" >"$log"
      logged=1
      lacks=$(tav_prefix_drives_lack "$log")
      tav_wait_prefix_ends "$log" || true
      [ -n "$lacks" ] || printf '%s\nwhole\n' "$run" >"$record"
    fi
    if [ -n "$lacks" ]; then
      echo "wine-env: the Wine prefix $WINEPREFIX, made before, lacks $lacks: it is $mend" >&2
      rm -f "$marker"
    fi
  fi
  if [ ! -f "$marker" ] && { [ "$shared" = 0 ] || [ -z "$(tav_prefix_processes "$WINEPREFIX")" ]; }; then
    [ "$logged" = 1 ] || : >"$log"
    for try in 1 2; do
      tav_make_prefix "$log" "$try"
      lacks=$(tav_prefix_lacks "$WINEPREFIX")
      if [ -z "$lacks" ]; then
        lacks=$(tav_prefix_drives_lack "$log")
        tav_wait_prefix_ends "$log" || true
      fi
      [ -n "$lacks" ] || break
      [ "$try" = 2 ] ||
        echo "wine-env: the Wine prefix $WINEPREFIX lacks $lacks after wineboot: it is $again (what wineboot said: $log)" >&2
    done
    if [ -n "$lacks" ]; then
      line="wine-env: the Wine prefix $WINEPREFIX could not be made whole: after two tries it lacks $lacks (what wineboot said: $log)"
      printf '%s\n%s\n' "$run" "$line" >"$record"
      echo "$line" >&2
      exec {lock}>&-
      return 1
    fi
    touch "$marker"
    printf '%s\nwhole\n' "$run" >"$record"
  fi
  tav_register_page_type
  # Caption buttons are glyphs of the Marlett font. Debian's Wine looks for its own fonts in
  # "<data dir>\../fonts", a path its NT name lookup cannot resolve, so none of fonts-wine is
  # ever loaded and the buttons show as "0", "1" and "r". Fonts in the prefix's Fonts folder
  # are loaded; Marlett alone, so that no dialog font changes.
  local marlett=/usr/share/wine/fonts/marlett.ttf fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -f "$marlett" ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then
    cp "$marlett" "$fonts/marlett.ttf"
  fi
  exec {lock}>&-
}

# The help page (F1, "help\index.htm") opens through the file type of ".htm", which Wine's HTML
# engine registers as it installs; the overrides above keep that engine from loading, so the
# prefix had no program for the page (ShellExecute: no association) and F1 did nothing. The
# types are tied to Wine's "htmlfile", which hands the page to winebrowser, and that to the
# system's browser (xdg-open, or one of the browsers it knows, dillo among them: tools/setup.sh
# installs it). Once per prefix, under tav_prepare_prefix's lock; a prefix whose server runs (a
# player's, with the other program in it) takes the keys at once, and one whose server does
# not is written out before it is copied.
tav_register_page_type() {
  grep -qF '[Software\\Classes\\.htm]' "$WINEPREFIX/system.reg" 2>/dev/null && return 0
  local wait=1 type
  ! tav_server_running || wait=0
  for type in .htm .html; do
    tav_wine reg add "HKCR\\$type" /ve /d htmlfile /f >/dev/null 2>&1 || true
  done
  [ "$wait" = 0 ] || tav_wait_prefix_ends "$WINEPREFIX.wineboot.log" || true
}

# Makes prefix $2 a copy of the prepared prefix $1, fresh: the registry files, dosdevices and
# ".update-timestamp" copied (without the stamp Wine updates the whole prefix at its next
# start), drive_c hard-linked file by file. The "wineserver" entry is not copied: it names the
# server's folder, and a copy that kept it would join the original's server. Fails loudly.
tav_copy_prefix() {
  local from="$1" to="$2" lock
  [ -f "$from/.tav-ready-2" ] || { echo "wine-env: $from is not a prepared prefix" >&2; return 1; }
  # The programs of an earlier run in the prefix are stopped and gone before it is removed: a
  # program still ending writes into it while it goes.
  if [ -d "$to" ]; then
    WINEPREFIX="$to" "$WINESERVER" -k >/dev/null 2>&1 || true
    WINEPREFIX="$to" timeout 20 "$WINESERVER" -w >/dev/null 2>&1 || true
  fi
  local try
  for try in 1 2 3 4 5; do
    rm -rf "$to" 2>/dev/null && break
    sleep 0.5
  done
  [ ! -e "$to" ] || { echo "wine-env: the earlier prefix $to could not be removed" >&2; return 1; }
  mkdir -p "$to"
  exec {lock}>"$from.lock"
  flock -s "$lock"
  if ! cp -a "$from"/*.reg "$from"/dosdevices "$to"/ ||
    ! cp -a "$from/.update-timestamp" "$to"/ ||
    ! cp -al "$from/drive_c" "$to"/; then
    exec {lock}>&-
    echo "wine-env: could not copy the prefix $from to $to (registry, dosdevices, .update-timestamp or drive_c)" >&2
    return 1
  fi
  exec {lock}>&-
}

# Gives this shell a lane of its own for one test: the prefix $1, copied fresh from the base
# prefix, its Wine server started before any program (so that a program's start is not the
# server's, and a server that fails shows here), its desktop (held for the whole lane by the
# program $2... when given, see tav_start_desktop), and a display of its own (an existing DISPLAY
# only with TAV_XVFB=0, for watching a test). A lane whose display or Wine session does not start
# (Xvfb, its window manager, the server, its first program or its desktop) is started again once,
# from a fresh copy and a fresh display, and says so. tav_lane_end stops them.
tav_lane_begin() {
  local try
  # The lane's end stops this prefix's server and no other: never the one this shell inherited
  # (a player's, or the base prefix another lane is making), should the copy below fail.
  TAV_LANE_PREFIX="$1"
  WINEPREFIX="$TAV_BASE_PREFIX" tav_prepare_prefix || return 1
  for try in 1 2; do
    tav_copy_prefix "$TAV_BASE_PREFIX" "$1" || return 1
    export WINEPREFIX="$1"
    TAV_XVFB="${TAV_XVFB:-1}" tav_start_display && tav_start_server && tav_start_desktop "${@:2}" && return 0
    [ "$try" = 1 ] || break
    echo "wine-env: the Wine session of the lane $1 did not start ($TAV_SESSION_FAILURE): the lane is started again" >&2
    tav_lane_end
  done
  echo "wine-env: the Wine session of the lane $1 did not start again ($TAV_SESSION_FAILURE)" >&2
  return 1
}

# Starts the Wine server of WINEPREFIX, staying $1 seconds (default 30) after its last program
# ends, waits until it accepts programs, and starts the session with a program of Wine's own.
# Debian's Wine names the server's folder (a fresh one in TMPDIR) in the prefix's "wineserver"
# entry, which the server writes once it runs: a program started before that would start a
# second server of its own, in another folder, which no later program finds. The first program
# of a session starts Wine's services (wineboot) beside itself, and ends at once now and then
# (status 1, nothing in its log: a game in 2 to 3 of 8 fresh prefixes, none of 10 after a
# program of Wine's had run): cmd.exe takes that start, again when it ends so. On a failure
# TAV_SESSION_FAILURE says what failed.
tav_start_server() {
  local i entry folder socket
  TAV_SESSION_FAILURE=""
  if ! "$WINESERVER" -p"${1:-30}"; then
    TAV_SESSION_FAILURE="the Wine server of $WINEPREFIX did not start"
    echo "wine-env: $TAV_SESSION_FAILURE" >&2
    return 1
  fi
  socket="server-$(printf '%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))/socket"
  for i in $(seq 1 400); do
    if entry=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) && [ -n "$entry" ]; then
      case "$entry" in /*) folder="$entry" ;; *) folder="${TMPDIR:-/tmp}/$entry" ;; esac
      [ -S "$folder/$socket" ] && break
    elif [ -S "${TMPDIR:-/tmp}/.wine-$(id -u)/$socket" ]; then
      break  # a Wine that keeps its servers in the usual place
    fi
    sleep 0.025
  done
  if [ "$i" -ge 400 ]; then
    TAV_SESSION_FAILURE="the Wine server of $WINEPREFIX did not come up within 10 s"
    echo "wine-env: $TAV_SESSION_FAILURE" >&2
    return 1
  fi
  for i in 1 2 3; do
    tav_wine cmd /c exit >/dev/null 2>&1 && return 0
    echo "wine-env: the first program of the session in $WINEPREFIX ended with status $? (try $i)" >&2
  done
  TAV_SESSION_FAILURE="no program starts in $WINEPREFIX"
  echo "wine-env: $TAV_SESSION_FAILURE" >&2
  return 1
}

# Starts the desktop of the session of WINEPREFIX (explorer.exe /desktop, which every window of
# the session needs) and checks that it runs. Wine starts it beside the first program that needs
# it and closes it a moment after the last one ends; when it fails there ("The explorer process
# failed to start.", seen beside a test's first program), every window of that program fails
# ("no driver could be loaded"). So here a program takes that start before any program of a
# test: with arguments, the Windows program they name (with its arguments), which holds the
# desktop for the whole session, prints a line "holding" once it does, and runs until the
# session ends (tavctl hold); without, a program of Wine's own that makes a hidden window
# (rundll32 makes one to call into a library with), after which the desktop lasts as long as
# programs use it (its process is looked for only while a holder holds it). Their output goes to
# a file, not a pipe: the desktop keeps it for the whole session and would die writing into a
# pipe no one reads. On a failure TAV_SESSION_FAILURE says why, with Wine's errors (the caller
# tells).
tav_start_desktop() {
  local log processes pid i held=1
  if [ $# -gt 0 ]; then
    log="$WINEPREFIX/desktop-holder.log"
    tav_wine "$@" </dev/null >"$log" 2>&1 &
    pid=$!
    held=0
    for i in $(seq 1 600); do
      if grep -a -q '^holding' "$log"; then held=1; break; fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  else
    log=$(mktemp "${TMPDIR:-/tmp}/tav-desktop.XXXXXX") || { TAV_SESSION_FAILURE="no temporary file"; return 1; }
    tav_wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >"$log" 2>&1
  fi
  # A desktop that failed may linger a moment: Wine's complaint decides, then the process (read
  # whole first: a reader that stops at the first match would end the listing with a broken pipe).
  processes=$(tav_prefix_processes "$WINEPREFIX")
  if [ "$held" = 1 ] && ! grep -a -q 'nodrv_CreateWindow\|explorer process failed' "$log" &&
    { [ $# = 0 ] || grep -q 'explorer\.exe /desktop' <<<"$processes"; }; then
    [ $# -gt 0 ] || rm -f "$log"
    return 0
  fi
  if [ "$held" = 0 ]; then
    TAV_SESSION_FAILURE="$1 did not hold the desktop of $WINEPREFIX within a minute: $(tail -n 3 "$log" | tr '\n' ' ')"
  else
    TAV_SESSION_FAILURE="the desktop of $WINEPREFIX did not start: $(awk '/err:/ && n++ < 3' "$log" | tr '\n' ' ')"
  fi
  [ $# -gt 0 ] || rm -f "$log"
  return 1
}
# Stops the lane's Wine server (of the prefix tav_lane_begin was given, nothing when no lane
# began) and the display and window manager this shell started. Safe to call more than once,
# and from an EXIT trap.
tav_lane_end() {
  [ -z "${TAV_LANE_PREFIX:-}" ] || WINEPREFIX="$TAV_LANE_PREFIX" "$WINESERVER" -k >/dev/null 2>&1 || true
  tav_stop_own_display
}

# The Wine processes that run in the Wine prefix $1 (the server and every Windows program):
# "pid command line", one a line.
tav_prefix_processes() {
  local exe p
  # One find reads every process's program; a readlink for each process would take seconds on
  # a busy machine, and the preparation asks this many times.
  while IFS= read -r exe; do
    p=${exe%/exe}
    grep -qzxF "WINEPREFIX=$1" "$p/environ" 2>/dev/null || continue
    echo "${p#/proc/} $(tr '\0' ' ' 2>/dev/null <"$p/cmdline")"
  done < <(find /proc -mindepth 2 -maxdepth 2 -name exe -lname '*/wine*' 2>/dev/null)
}

# Stops the window manager and display if this shell started them, and nothing else: the
# programs of the prefix that run on another display go on. Safe to call more than once, and
# from an EXIT trap.
tav_stop_own_display() {
  [ "${TAV_DISPLAY_OWNER:-}" = "$BASHPID" ] || return 0
  local pid
  # The watcher first: once the display is stopped it has nothing to stop, and it must not kill
  # what may by then have taken the numbers of the processes it knew.
  for pid in ${TAV_WATCH_PID:-} ${TAV_WM_PID:-} ${TAV_XVFB_PID:-}; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  unset TAV_WATCH_PID TAV_WM_PID TAV_XVFB_PID TAV_DISPLAY_OWNER
}

# ---- A prefix that programs share (a player's folder: the game and the editor side by side) ----

# 0 when a Wine server of WINEPREFIX runs.
tav_server_running() { "$WINESERVER" -k0 >/dev/null 2>&1; }

# Joins the Wine server of WINEPREFIX that runs already (the other program's, in a player's
# folder), or starts one as tav_start_server does ($1 as there). A server is never started over
# a running one, which would fail and, worse, lead a caller to end the programs it serves.
# 0 with a server that takes programs; 1, said on stderr, when none could be had.
tav_share_server() {
  local said status
  tav_server_running && return 0
  said=$(mktemp "${TMPDIR:-/tmp}/tav-server.XXXXXX")
  tav_start_server "$@" 2>"$said" && status=0 || status=$?
  # A start that lost the race against another one finds that one's server.
  if [ "$status" != 0 ] && tav_server_running; then status=0; else cat "$said" >&2; fi
  rm -f "$said"
  return "$status"
}

# 0 when a copy of Windows program $1 (its file name, "tavrin.exe") runs in the Wine prefix
# WINEPREFIX; prints its process ids.
tav_program_runs() {
  local name="$1"
  tav_prefix_processes "$WINEPREFIX" | awk -v n="$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]')" '
    { line = tolower($0); sub(/^[0-9]+ /, "", line)
      if (index(line, "\\" n " ") || index(line, "/" n " ") || substr(line, 1, length(n) + 1) == n " ") { print $1; found = 1 } }
    END { exit !found }'
}

# One display for the programs of WINEPREFIX, a prefix they share (a player's folder), when
# there is no usable DISPLAY (or TAV_XVFB=1): one Wine server serves them all, and its desktop
# lives on one display. The first start makes a private Xvfb (tav_new_display, detached) and
# records it in "$WINEPREFIX/.tav-display": its first line "<display number> <Xvfb's process>",
# then the process of every shell ($$) whose program uses it, one a line. A later start whose
# display the record names, and which still answers, uses it and adds itself. A keeper that the
# first start leaves behind looks every second, strikes the shells that ended off the record and,
# once none of them runs any more and no Wine process of the prefix is left, removes the record
# and stops the display and its window manager: so the display stays while any program of the
# folder may be on it, whichever start made it, and goes after the last. With a usable DISPLAY
# nothing is recorded, and such a start's program joins the folder's Wine server, whose desktop
# may live on the recorded display: that is why the keeper waits for the prefix's processes and
# not only for the recorded shells. 1, said on stderr, when no display could be had.
tav_share_display() {
  if [ -n "${DISPLAY:-}" ] && [ "${TAV_XVFB:-0}" != 1 ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local record="$WINEPREFIX/.tav-display" lock n xvfb made=""
  mkdir -p "$WINEPREFIX"
  while :; do
    # The record is read and written under its lock; nothing is started while it is held, so
    # that no process outlives this shell holding it.
    exec {lock}>"$record.lock"
    flock "$lock"
    n="" xvfb=""
    read -r n xvfb _ 2>/dev/null <"$record" || true
    if [ -n "$xvfb" ] && [ "$n:$xvfb" != "${made:-}" ] && tav_is_process "$xvfb" Xvfb &&
      DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      echo "$$" >>"$record"
      exec {lock}>&-
      # A display this start made meanwhile, which lost to the one another start recorded.
      [ -z "$made" ] || kill ${TAV_WM_PID:-} "$TAV_XVFB_PID" 2>/dev/null || true
      export DISPLAY=":$n"
      unset TAV_WM_PID TAV_XVFB_PID
      return 0
    fi
    if [ -n "$made" ]; then
      printf '%s %s\n%s\n' "${DISPLAY#:}" "$TAV_XVFB_PID" "$$" >"$record.new"
      mv -f "$record.new" "$record"
      exec {lock}>&-
      tav_keep_display "$record" "${DISPLAY#:}" "$TAV_XVFB_PID" "${TAV_WM_PID:-}"
      return 0
    fi
    exec {lock}>&-
    # A display whose start failed (a loaded machine now and then fails Xvfb's or its window
    # manager's) is made again once, as a test lane's is.
    if ! tav_new_display detached; then
      echo "wine-env: the private display did not start ($TAV_SESSION_FAILURE): it is made again" >&2
      tav_new_display detached || return 1
    fi
    made="${DISPLAY#:}:$TAV_XVFB_PID"
  done
}

# The keeper of display $2 (Xvfb process $3, window manager $4) recorded in $1, in the
# background (tav_share_display).
tav_keep_display() {
  local record="$1" n="$2" xvfb="$3" wm="$4" prefix="${1%/.tav-display}"
  # Its own errors (a record removed under it) must not end it before it stops the display.
  ( trap '' HUP INT
    set +e
    while sleep 1; do
      exec {lock}>"$record.lock"
      flock "$lock"
      first="" users=() ended=0
      { read -r first
        while read -r pid; do
          if kill -0 "$pid" 2>/dev/null; then users+=("$pid"); else ended=1; fi
        done; } <"$record" 2>/dev/null
      # A record that names another display (this one was stopped and forgotten) is left alone.
      if [ "$first" = "$n $xvfb" ]; then
        if [ ${#users[@]} -gt 0 ] || [ -n "$(tav_prefix_processes "$prefix")" ]; then
          # The shells that ended are struck off.
          [ "$ended" = 0 ] || { printf '%s\n' "$first" "${users[@]}" >"$record.new" && mv -f "$record.new" "$record"; }
          exec {lock}>&-
          continue
        fi
        rm -f "$record"
      fi
      break
    done
    ! tav_is_process "$wm" openbox || kill "$wm"
    ! tav_is_process "$xvfb" Xvfb || kill "$xvfb" ) </dev/null >/dev/null 2>&1 &
}

# 0 when process $1 runs program $2 (its file name): a process number alone may have been
# taken by another process since.
tav_is_process() {
  [ -n "$1" ] && [ "$(basename "$(tr '\0' '\n' 2>/dev/null <"/proc/$1/cmdline" | head -n 1)")" = "$2" ]
}
