# Sourced by the scripts that run Windows programs: one Wine prefix per build folder, a private
# Xvfb display, the Japanese code page and stable font substitutes.
TAV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINE=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX="${WINEPREFIX:-$TAV_ROOT/build/wineprefix}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Runs a Windows program with the Japanese code page (LC_ALL is passed to Wine only: this
# shell may have no such locale).
tav_wine() { env LC_ALL=ja_JP.UTF-8 "$WINE" "$@"; }

# Starts a private Xvfb unless DISPLAY already names a usable one (TAV_XVFB=1 forces one), with
# a small window manager on it, as a desktop has (TAV_WM=none for none). What this shell starts,
# only this shell stops (tav_stop_display): a script run inside another that made the display
# uses it and leaves it alone.
tav_start_display() {
  if [ -n "${DISPLAY:-}" ] && [ "${TAV_XVFB:-0}" != 1 ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local n pid
  for n in $(seq 90 130); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    sleep 0.5
    if kill -0 "$pid" 2>/dev/null && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$n"
      TAV_XVFB_PID=$pid
      TAV_DISPLAY_OWNER=$BASHPID
      tav_start_window_manager
      # Should this shell be killed before it can stop them, the display and its window manager
      # go with it (the watcher holds none of the shell's output open).
      ( trap '' HUP INT; while kill -0 "$TAV_DISPLAY_OWNER" 2>/dev/null; do sleep 1; done
        kill ${TAV_WM_PID:-} "$TAV_XVFB_PID" 2>/dev/null ) </dev/null >/dev/null 2>&1 &
      return 0
    fi
    kill "$pid" 2>/dev/null || true
  done
  echo "wine-env: no free X display" >&2
  return 1
}

# Starts openbox on DISPLAY and waits until it manages the screen (it announces itself on the
# root window); without openbox, or with TAV_WM=none, the display stays unmanaged.
tav_start_window_manager() {
  [ "${TAV_WM:-openbox}" != none ] || return 0
  if ! command -v openbox >/dev/null 2>&1; then
    echo "wine-env: openbox is missing, the display has no window manager" >&2
    return 0
  fi
  openbox --sm-disable --config-file "$TAV_ROOT/tools/openbox-rc.xml" >/dev/null 2>&1 &
  TAV_WM_PID=$!
  local i
  for i in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "wine-env: the window manager did not start" >&2
}

# Creates the Wine prefix once, with the font substitutes the dialogs are laid out for.
tav_prepare_prefix() {
  if [ ! -f "$WINEPREFIX/.tav-ready-2" ]; then
    mkdir -p "$WINEPREFIX"
    tav_wine wineboot -i >/dev/null 2>&1 || true
    "$WINESERVER" -w || true
    local key='HKCU\Software\Wine\Fonts\Replacements'
    tav_wine reg add "$key" /v "ＭＳ ゴシック" /d "IPAGothic" /f >/dev/null 2>&1 || true
    tav_wine reg add "$key" /v "ＭＳ 明朝" /d "IPAMincho" /f >/dev/null 2>&1 || true
    tav_wine reg add "$key" /v "ＭＳ Ｐゴシック" /d "IPAPGothic" /f >/dev/null 2>&1 || true
    tav_wine reg add "$key" /v "MS UI Gothic" /d "IPAGothic" /f >/dev/null 2>&1 || true
    # Windows are managed: the display has a window manager (tav_start_window_manager), which
    # frames, stacks and activates them as a desktop does.
    tav_wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1 || true
    "$WINESERVER" -w || true
    touch "$WINEPREFIX/.tav-ready-2"
  fi
  # Caption buttons are glyphs of the Marlett font. Debian's Wine looks for its own fonts in
  # "<data dir>\../fonts", a path its NT name lookup cannot resolve, so none of fonts-wine is
  # ever loaded and the buttons show as "0", "1" and "r". Fonts in the prefix's Fonts folder
  # are loaded; Marlett alone, so that no dialog font changes.
  local marlett=/usr/share/wine/fonts/marlett.ttf fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -f "$marlett" ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then
    cp "$marlett" "$fonts/marlett.ttf"
  fi
}

# Stops the Wine server of the prefix, and the window manager and display if this shell started
# them. Safe to call more than once, and from an EXIT trap.
tav_stop_display() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  [ "${TAV_DISPLAY_OWNER:-}" = "$BASHPID" ] || return 0
  local pid
  for pid in ${TAV_WM_PID:-} ${TAV_XVFB_PID:-}; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  unset TAV_WM_PID TAV_XVFB_PID TAV_DISPLAY_OWNER
}
