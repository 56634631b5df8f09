#!/usr/bin/env bash
# The play command and the ready-to-run folder's launcher under Wine, as a person uses them.
# - tools/play.sh starts the game in a play folder of this lane, then `tools/play.sh --editor`
#   starts the map editor in the same folder while the game runs (its start waits while another
#   build holds the tree, and goes on when it ends): both stay up side by side in
#   the folder's one Wine prefix, and neither start builds or installs anything (this run's
#   builds are done: a start with nothing changed goes straight to the program). A second
#   `tools/play.sh` says that the game runs already and leaves it alone. F1 in the game shows
#   the help page in a browser. Closed as a person closes them (the game at its main frame
#   without a question, the editor after its exit question), each play.sh ends with status 0.
# - a copy of the ready-to-run folder, started through its launcher tavrin.sh from a shell
#   whose locale is C.UTF-8, shows its Japanese texts: the opening's title, read in the
#   program's code page (in any other code page it reads "?I?[?v?j?“?O").
# The play folder's prefix is a copy of the tests' prepared prefix, so no prefix is made here;
# play.sh runs on this lane's display. Screenshots and logs stay in build/e2e/play_command.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin play_command "$@"
root="$(cd "$here/../.." && pwd)"
[ "$root/build/dist" -ef "$dist" ] || fail "tools/play.sh installs from $root/build/dist, not from this run's $dist"
play="$lane/play"
pp="$play/.wine"
mkdir -p "$play"
tav_copy_prefix "$TAV_BASE_PREFIX" "$pp" || fail "the play folder's prefix could not be made"
touch "$pp/.tav-ready-2"
# F1's page goes to winebrowser, which takes the first browser of its list that the machine has:
# a person's machine may have another one before dillo (tools/setup.sh installs dillo), whose
# window this script would not know. The play folder's prefix names dillo alone.
printf '\n[Software\\\\Wine\\\\WineBrowser] %s\n"Browsers"="dillo"\n' "$(date +%s)" >>"$pp/user.reg"
E2E_PREFIXES+=("$pp")
e2e_on_exit "WINEPREFIX='$pp' '$WINESERVER' -k >/dev/null 2>&1"
editor=ovForWinMapEditClass

# What the builds make, and when: a build or an installation in either start changes a line.
built() {
  stat -c '%n %y %s' "$dist"/.tav*.stamp "$root/build/art/.tavartgen.stamp" "$dist"/tavrin.exe "$dist"/tavedit.exe \
    "$dist"/KVLibR.dll "$dist"/tavrin.sh "$dist"/tavedit.sh "$build"/tavrin.exe "$build"/tavedit.exe 2>&1
}
# Starts tools/play.sh with arguments $2... in the background, its output into $lane/$1.log, as
# a person does in a terminal of this display; sets PLAY_PID.
play_start() {
  local log="$lane/$1.log"
  shift
  (cd /; [ -z "${held:-}" ] || exec {held}>&-; exec env TAV_PLAY_DIR="$play" TAV_XVFB=0 "$root/tools/play.sh" "$@") >"$log" 2>&1 &
  PLAY_PID=$!
  E2E_PIDS+=("$PLAY_PID")
  E2E_LOGS+=("$log")
}
# Waits up to $2 seconds for the X window titled $1 while play.sh $3 runs. Asked of the X server,
# not of the prefix: a window driver started in the prefix before play.sh has started its
# server would start one itself.
play_wait() {
  local i
  for i in $(seq 1 $(($2 * 2))); do
    e2e_shown "$1" >/dev/null && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.5
  done
  return 1
}
in_play() { WINEPREFIX="$pp" "$@"; }

e2e_step "the game through play.sh"
before=$(built)
play_start game
game_play=$PLAY_PID
play_wait "オープニング" 180 "$game_play" || fail "the game's opening did not appear: $(tail -n 3 "$lane/game.log")"
in_play e2e_end_opening || fail "the opening did not end on a key"
frame=$(e2e_wait_shown "Orvanta" 30) || fail "the game's main frame is not on the screen"

e2e_step "the editor through play.sh in the same folder, after the build that holds the tree"
# Another build of the tree runs (the script holds the build lock, as tools/build.sh does): the
# start waits for it before it builds or installs anything, and goes on when it ends.
exec {held}>"$root/build/.lock"
flock -w 300 "$held" || fail "the tree's build lock stayed taken for five minutes"
play_start editor --editor
editor_play=$PLAY_PID
e2e_wait_until 'grep -q "waiting for another build" "$lane/editor.log"' 120 ||
  fail "the start did not wait for the build that holds the tree: $(tail -n 3 "$lane/editor.log")"
! grep -q "play-folder:" "$lane/editor.log" && ! in_play tav_program_runs tavedit.exe >/dev/null ||
  fail "the start went on while another build held the tree"
exec {held}>&-
held=""
play_wait "Orvanta マップエディタ" 180 "$editor_play" || fail "the editor's main window did not appear: $(tail -n 3 "$lane/editor.log")"
in_play e2e_ctl wait $editor 10 || fail "the editor's main window is not the editor's"
shot both
kill -0 "$game_play" 2>/dev/null || fail "the game's play.sh ended when the editor started"
in_play tav_program_runs tavrin.exe >/dev/null || fail "the game's process is gone"
in_play tav_program_runs tavedit.exe >/dev/null || fail "the editor's process is gone"
in_play e2e_ctl shown ZrMainFrameWinClass || fail "the game's main frame is no longer shown"

e2e_step "neither start built or installed anything"
after=$(built)
[ "$after" = "$before" ] || fail "a start built: before $(diff <(echo "$before") <(echo "$after") | tr '\n' ' ')"
! grep -E '(Building|Linking|Generating|Drawing|Making) ' "$lane/game.log" "$lane/editor.log" ||
  fail "a start's build did some work"
grep -q "play-folder: $play: 0 file(s) installed" "$lane/editor.log" ||
  fail "the second start installed into the play folder: $(grep play-folder: "$lane/editor.log")"

e2e_step "a second start of the game"
status=0
(cd /; env TAV_PLAY_DIR="$play" TAV_XVFB=0 "$root/tools/play.sh") >"$lane/game-again.log" 2>&1 || status=$?
[ "$status" = 1 ] && grep -q "the game already runs in $play" "$lane/game-again.log" ||
  fail "a second start of the game ended with $status, saying: $(tail -n 2 "$lane/game-again.log")"
kill -0 "$game_play" 2>/dev/null && kill -0 "$editor_play" 2>/dev/null || fail "the second start ended a program"
in_play tav_program_runs tavrin.exe >/dev/null && in_play tav_program_runs tavedit.exe >/dev/null ||
  fail "the second start ended a program's process"

e2e_step "F1 shows the help page"
# The person brings the game's window (behind the editor's) to the front, then presses F1.
# The window manager may take a while on a loaded machine: asked again until the game's window
# is the active one, so that F1 goes to the game and not to the editor.
game_in_front() { xdotool windowactivate "$frame" 2>/dev/null; [ "$(xdotool getactivewindow 2>/dev/null)" = "$frame" ]; }
e2e_wait_until game_in_front 60 ||
  fail "the game's window did not come to the front (the active window is $(xdotool getactivewindow 2>/dev/null))"
e2e_keys "$frame" F1
help=$(e2e_wait_shown "Dillo: Orvanta ヘルプ" 60) || fail "F1 opened no help page (X windows: $(
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do printf '"%s" ' "$(xdotool getwindowname "$w")"; done))"
shot help
# The browser's own quit key; the display's end takes it should it stay.
e2e_keys "$help" ctrl+q
e2e_wait_until '! e2e_shown "Dillo: Orvanta ヘルプ" >/dev/null' 10 || note "the browser stayed after Ctrl+Q"

e2e_step "closing the game"
in_play e2e_ctl close ZrMainFrameWinClass
status=0
e2e_wait_exit "$game_play" 60 || status=$?
[ "$status" = 0 ] || fail "the game's play.sh ended with status $status: $(tail -n 3 "$lane/game.log")"
kill -0 "$editor_play" 2>/dev/null && in_play tav_program_runs tavedit.exe >/dev/null ||
  fail "the editor went with the game"

e2e_step "closing the editor"
in_play e2e_ctl close $editor
in_play e2e_wait_dialog "Orvanta マップエディタ" 30 || fail "no exit question"
[ "$(in_play e2e_text '#32770' 65535)" = "Orvanta マップエディタを終了します。よろしいですか？" ] ||
  fail "the question at exit was $(in_play e2e_text '#32770' 65535)"
in_play e2e_ctl click "#32770" 6
status=0
e2e_wait_exit "$editor_play" 60 || status=$?
[ "$status" = 0 ] || fail "the editor's play.sh ended with status $status: $(tail -n 3 "$lane/editor.log")"

e2e_step "a copied folder through its launcher in a C.UTF-8 shell"
e2e_program_folder copy
[ -x tavrin.sh ] && [ -x tavedit.sh ] || fail "the ready-to-run folder has no launchers"
log="$lane/launcher.log"
(cd /; exec env -i HOME="$HOME" PATH=/usr/bin:/bin LANG=C.UTF-8 LC_ALL=C.UTF-8 DISPLAY="$DISPLAY" \
  WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all TAV_TEST_STATE_QUERY=1 "$work/tavrin.sh") >"$log" 2>&1 &
launched=$!
E2E_PIDS+=("$launched")
E2E_LOGS+=("$log")
e2e_ctl wait ZrMainFrameWinClass 60 || fail "the launcher started no game: $(tail -n 3 "$log")"
e2e_ctl wait "$E2E_OPENING" 30 ||
  fail "no window titled オープニング: the texts are not in the Japanese code page ($(e2e_windows | LC_ALL=C grep -a visible | iconv -f CP932 -t UTF-8 -c | tr '\n' ' '))"
shot launched
e2e_end_opening || fail "the opening did not end on a key"
e2e_ctl close ZrMainFrameWinClass
status=0
e2e_wait_exit "$launched" 60 || status=$?
[ "$status" = 0 ] || fail "the launcher ended with status $status: $(tail -n 3 "$log")"
echo "play_command: ok"
