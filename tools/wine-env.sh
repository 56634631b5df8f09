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

# Starts a private Xvfb unless DISPLAY already names a usable one (TAV_XVFB=1 forces one).
tav_start_display() {
  if [ -n "${DISPLAY:-}" ] && [ "${TAV_XVFB:-0}" != 1 ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local n
  for n in $(seq 90 130); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    TAV_XVFB_PID=$!
    sleep 0.5
    if kill -0 "$TAV_XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      export TAV_XVFB_PID
      return 0
    fi
  done
  echo "wine-env: no free X display" >&2
  return 1
}

# Creates the Wine prefix once, with the font substitutes the dialogs are laid out for.
tav_prepare_prefix() {
  if [ ! -f "$WINEPREFIX/.tav-ready" ]; then
    mkdir -p "$WINEPREFIX"
    tav_wine wineboot -i >/dev/null 2>&1 || true
    "$WINESERVER" -w || true
    local key='HKCU\Software\Wine\Fonts\Replacements'
    tav_wine reg add "$key" /v "ＭＳ ゴシック" /d "IPAGothic" /f >/dev/null 2>&1 || true
    tav_wine reg add "$key" /v "ＭＳ 明朝" /d "IPAMincho" /f >/dev/null 2>&1 || true
    tav_wine reg add "$key" /v "ＭＳ Ｐゴシック" /d "IPAPGothic" /f >/dev/null 2>&1 || true
    tav_wine reg add "$key" /v "MS UI Gothic" /d "IPAGothic" /f >/dev/null 2>&1 || true
    # Without a window manager, a managed window that is hidden or destroyed costs a 2-second
    # wait; unmanaged windows do not.
    tav_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    "$WINESERVER" -w || true
    touch "$WINEPREFIX/.tav-ready"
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

tav_stop_display() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "${TAV_XVFB_PID:-}" ]; then
    kill "$TAV_XVFB_PID" 2>/dev/null || true
    wait "$TAV_XVFB_PID" 2>/dev/null || true
    unset TAV_XVFB_PID
  fi
}
