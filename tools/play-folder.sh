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
# The settings file of the ready-to-run folder names no base folder: the game takes the folder it
# is started in, so the player's copy finds its maps and pictures in the player's folder.
set -euo pipefail
[ $# = 2 ] || { echo "usage: tools/play-folder.sh <ready-to-run folder> <player's folder>" >&2; exit 2; }
from="$(cd "$1" && pwd)"
mkdir -p "$2"
to="$(cd "$2" && pwd)"
case "$to/" in
  "$from/"*) echo "play-folder: the player's folder must not lie in the ready-to-run folder" >&2; exit 2 ;;
esac
[ -f "$from/tavrin.exe" ] || { echo "play-folder: $from holds no tavrin.exe (build win64 first)" >&2; exit 1; }

# Installations into one player's folder wait for each other (the game and the editor started
# at once in one folder): the lock is the folder itself.
exec {lock}<"$to"
if ! flock -n "$lock"; then
  echo "play-folder: waiting for another installation into $to" >&2
  flock "$lock"
fi

# The player's folder as the game sees it, its base folder: a Windows path with its trailing
# backslash, which must fit the game's folder settings.
base="Z:${to//\//\\}\\"
case "$base" in
  *[![:print:]]* | *[![:ascii:]]*) echo "play-folder: $to must be a plain ASCII path" >&2; exit 1 ;;
esac
[ ${#base} -le 219 ] || { echo "play-folder: $to is too long for the game's folder settings" >&2; exit 1; }

manifest="$to/.installed"
declare -A installed=() have=() want=()
if [ -f "$manifest" ]; then
  while read -r sum path; do installed["$path"]="$sum"; done <"$manifest"
fi
# Checksums by relative path of every file under folder $1 but its "save" folder, the player's
# Wine prefix ".wine" (tools/play.sh), the staging folder of an installation and the build's
# stamps (".<generator>.stamp"), in one pass.
checksums() { # folder, array name
  local -n into="$2"
  local sum path
  while read -r sum path; do
    into["${path#./}"]="$sum"
  done < <(cd "$1" && find . \( -path ./save -o -path "./.wine*" -o -path ./.installing \) -prune -o -type f ! -name .installed ! -name '.*.stamp' -print0 |
    xargs -0 -r sha1sum)
}
checksums "$from" want
checksums "$to" have
# Files are copied into a staging folder of the player's folder first, then renamed over the old
# ones: a program of the folder that runs (the editor while the game's start installs, or the
# other way round) keeps the file it mapped, never one rewritten under it, and no start sees a
# half-written file.
stage="$to/.installing"
trap 'rm -f "$manifest.new"; rm -rf "$stage"' EXIT

(cd "$from" && find . -mindepth 1 -type d -print0) | (cd "$to" && xargs -0 -r mkdir -p)
: >"$manifest.new"
copy=()
kept=0
updated=0
while IFS= read -r path; do
  if [ -n "${have[$path]:-}" ] && [ "${have[$path]}" != "${want[$path]}" ] &&
    [ "${installed[$path]:-}" != "${have[$path]}" ]; then
    kept=$((kept + 1))  # not what was installed: the player's own, and it stays so
    continue
  fi
  if [ "${have[$path]:-}" != "${want[$path]}" ]; then
    copy+=("$path")
    updated=$((updated + 1))
  fi
  echo "${want[$path]} $path" >>"$manifest.new"
done < <(printf '%s\n' "${!want[@]}" | sort)
if [ ${#copy[@]} -gt 0 ]; then
  rm -rf "$stage"
  mkdir "$stage"
  (cd "$from" && printf '%s\0' "${copy[@]}" | xargs -0 cp --parents -t "$stage")
  # One rename per file, one mv per folder.
  (cd "$stage" && find . -type f -printf '%h\0' | sort -zu) | while IFS= read -r -d '' dir; do
    find "$stage/$dir" -maxdepth 1 -type f -print0 | xargs -0 mv -f -t "$to/$dir"
  done
  rm -rf "$stage"
fi
mv "$manifest.new" "$manifest"
echo "play-folder: $to: $updated file(s) installed, $kept of the player's kept"
