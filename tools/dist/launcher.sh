#!/usr/bin/env bash
# tavrin.sh and tavedit.sh -- start the game (tavrin.sh) or the map editor (tavedit.sh) of the
# program folder they lie in, under Wine, from wherever the folder was copied:
#   ./tavrin.sh        ./tavedit.sh        /path/to/folder/tavrin.sh
# (one script under two names: the name chooses the program; the build installs both from
# tools/dist/launcher.sh). The programs' texts are Shift-JIS, and Wine takes the code page from
# the locale: the program runs with LC_ALL=ja_JP.UTF-8, whatever the shell's locale (with the
# usual C.UTF-8 every caption, menu and dialog would be unreadable). Wine is the first of
# wine64 on the PATH, /usr/lib/wine/wine64 (Debian installs it there) and wine on the PATH, or
# the first of those TAV_WINE names (names on the PATH, paths, separated by spaces).
# WINEPREFIX chooses the Wine prefix as for any Wine program (~/.wine when unset).
set -euo pipefail
self="$(readlink -f "${BASH_SOURCE[0]}")"
folder="$(dirname "$self")"
name="$(basename "$self" .sh)"
case "$name" in
  tavrin) what="the game" ;;
  tavedit) what="the map editor" ;;
  *) echo "$name: this launcher starts tavrin.exe as tavrin.sh and tavedit.exe as tavedit.sh" >&2; exit 2 ;;
esac
cd "$folder"
[ -f "$name.exe" ] || { echo "$name: $folder holds no $name.exe: copy the whole program folder" >&2; exit 1; }

# The places Wine is looked for, in order: a name is looked up on the PATH, a path taken as it is.
read -r -a search <<<"${TAV_WINE:-wine64 /usr/lib/wine/wine64 wine}"
wine=""
for candidate in "${search[@]}"; do
  case "$candidate" in
    */*) ;;
    *) candidate="$(command -v "$candidate" || true)" ;;
  esac
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then
    wine="$candidate"
    break
  fi
done
if [ -z "$wine" ]; then
  looked=""
  for candidate in "${search[@]}"; do
    case "$candidate" in */*) looked+=", $candidate" ;; *) looked+=", $candidate on the PATH" ;; esac
  done
  echo "$name: Wine is missing: $what needs the 64-bit Wine, and none was found (looked for ${looked#, })." >&2
  echo "$name: on Debian, as root: apt-get install wine64" >&2
  exit 1
fi
# Without the Japanese locale Wine still takes the code page from LC_ALL, but converts file
# names and command-line texts as plain ASCII.
if command -v locale >/dev/null 2>&1 && ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  echo "$name: the ja_JP.UTF-8 locale is missing: the texts show, but Japanese file names may not." >&2
  echo "$name: on Debian, as root: enable ja_JP.UTF-8 in /etc/locale.gen and run locale-gen" >&2
fi
# The help page (F1) opens in the system's browser through Wine's winebrowser, which tries
# these; with none of them F1 opens nothing, so the page's place is said here.
found=""
for browser in xdg-open firefox konqueror mozilla opera dillo; do
  command -v "$browser" >/dev/null 2>&1 && { found=1; break; }
done
[ -n "$found" ] || echo "$name: no browser for the help page (F1) was found; open $folder/help/index.htm yourself" >&2
# Caption buttons (minimise, maximise, close) are glyphs of Wine's Marlett font, which Debian's
# Wine does not find from a prefix: without it in the prefix's Fonts folder every caption shows
# "0", "1" and "r". It is put there once, and a prefix that has a Marlett of its own keeps it.
# A prefix that does not exist yet is made first, as the program's start would make it, so that
# the font is there before the program's first window.
prefix="${WINEPREFIX:-$HOME/.wine}"
here="$(dirname "$(readlink -f "$wine")")"
marlett=""
for candidate in "$here/../share/wine/fonts" "$here/../../share/wine/fonts" /usr/share/wine/fonts; do
  if [ -f "$candidate/marlett.ttf" ]; then
    marlett="$candidate/marlett.ttf"
    break
  fi
done
if [ -n "$marlett" ]; then
  fonts="$prefix/drive_c/windows/Fonts"
  [ -e "$prefix/system.reg" ] || env LC_ALL=ja_JP.UTF-8 "$wine" wineboot -i || true
  if [ ! -e "$fonts/marlett.ttf" ] && ! { [ -d "$fonts" ] && cp "$marlett" "$fonts/marlett.ttf"; }; then
    echo "$name: Wine's Marlett font could not be put into $fonts: the windows' caption buttons show as letters" >&2
  fi
fi
exec env LC_ALL=ja_JP.UTF-8 "$wine" "$name.exe" "$@"
