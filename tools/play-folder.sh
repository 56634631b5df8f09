#!/usr/bin/env bash
# Brings a player's program folder up to date from the ready-to-run folder of a build, keeping
# what the player owns.
#   tools/play-folder.sh <ready-to-run folder> <player's folder>
#
# Every file of the ready-to-run folder is installed into the player's folder, and a file that
# the build changed is installed again, unless the player's copy is no longer the one installed
# last time: then the player (or the game, for the player) changed it, and it stays as it is.
# So the settings "ovwin.ini" once the game has written it, an edited "product.zrp", the saved
# games of "save" and the maps the player added or replaced are never overwritten. What was
# installed is listed with its checksum in ".installed" in the player's folder.
#
# The settings file of the ready-to-run folder names that folder as the base folder; the
# player's copy names the player's folder instead, so the game finds its maps and pictures there.
set -euo pipefail
[ $# = 2 ] || { echo "usage: tools/play-folder.sh <ready-to-run folder> <player's folder>" >&2; exit 2; }
from="$(cd "$1" && pwd)"
mkdir -p "$2"
to="$(cd "$2" && pwd)"
[ "$from" != "$to" ] || { echo "play-folder: the player's folder must not be the ready-to-run folder" >&2; exit 2; }
[ -f "$from/tavrin.exe" ] || { echo "play-folder: $from holds no tavrin.exe (build win64 first)" >&2; exit 1; }

# The base folder as the game writes it: a Windows path with its trailing backslash.
base="Z:${to//\//\\}\\"
case "$base" in
  *[![:print:]]* | *[![:ascii:]]*) echo "play-folder: $to must be a plain ASCII path" >&2; exit 1 ;;
esac
[ ${#base} -le 219 ] || { echo "play-folder: $to is too long for the game's folder settings" >&2; exit 1; }

manifest="$to/.installed"
declare -A installed=()
if [ -f "$manifest" ]; then
  while read -r sum path; do installed["$path"]="$sum"; done <"$manifest"
fi
checksum() { sha1sum "$1" | cut -d' ' -f1; }

new_manifest="$manifest.new"
: >"$new_manifest"
kept=0
updated=0
staged="$(mktemp)"
trap 'rm -f "$staged" "$new_manifest"' EXIT
while IFS= read -r -d '' file; do
  path="${file#"$from"/}"
  if [ "$path" = ovwin.ini ]; then
    # The player's folder is the base folder of the player's copy.
    while IFS= read -r line || [ -n "$line" ]; do
      case "$line" in
        CDROMDrive=*) printf 'CDROMDrive=%s\r\n' "$base" ;;
        *) printf '%s\n' "$line" ;;
      esac
    done <"$file" >"$staged"
  else
    cp "$file" "$staged"
  fi
  want="$(checksum "$staged")"
  target="$to/$path"
  if [ -e "$target" ]; then
    have="$(checksum "$target")"
    if [ "$have" != "$want" ]; then
      if [ "${installed[$path]:-}" != "$have" ]; then
        # Not what was installed: the player's own. It stays, and stays the player's.
        kept=$((kept + 1))
        continue
      fi
      cp "$staged" "$target"
      updated=$((updated + 1))
    fi
  else
    mkdir -p "$(dirname "$target")"
    cp "$staged" "$target"
    updated=$((updated + 1))
  fi
  echo "$want $path" >>"$new_manifest"
done < <(find "$from" -type f ! -path "$from/save/*" -print0 | sort -z)
while IFS= read -r -d '' folder; do mkdir -p "$to/${folder#"$from"/}"; done < <(find "$from" -mindepth 1 -type d -print0)
mv "$new_manifest" "$manifest"
echo "play-folder: $to: $updated file(s) installed, $kept of the player's kept"
