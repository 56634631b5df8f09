#!/usr/bin/env bash
# The play command and the ready-to-run folder's launchers under Wine, as a person uses them.
# - the game and the map editor side by side in one play folder, started through tools/play.sh
#   in either order (a table): the first start, then the second one while the first program runs
#   (it waits while another build holds the tree, and goes on when it ends; so does
#   tools/build.sh started by itself, which then builds nothing). Both stay up in the
#   folder's one Wine prefix, on one display, and neither start builds or installs anything
#   (this run's builds are done: a start with nothing changed goes straight to the program). A
#   second start of the first program says that it runs already, builds nothing, leaves the
#   folder as it was and the programs alone. F1 in the game shows the help page in a browser.
#   Closed as a person closes them (the game at its main frame without a question, the editor
#   after its exit question), the first program first, each play.sh ends with status 0 and the
#   other program stays until it is closed. One order runs on this lane's display; the other
#   with no DISPLAY at all, where the first start makes a private display, the second start
#   uses that one, the first program's end leaves it to the second, and it goes after the last.
#   A third starts the game with no DISPLAY (as over ssh) and the editor on this lane's display
#   (as at the desktop): the folder's Wine server is one, and its desktop lives on the private
#   display, which stays while the editor runs after the game's end, and goes after the editor.
# - a copy of the ready-to-run folder, started through its launchers tavrin.sh and tavedit.sh
#   from a shell whose locale is C.UTF-8, shows its Japanese texts, read in the program's code
#   page: the game's opening title (in any other code page it reads "?I?[?v?j?“?O") and the
#   editor's caption. Where no Wine is found, each launcher says so and ends with status 1;
#   where no browser is found, it says where the help page is and starts the program.
#   The play folder's prefix comes as one that lost what Wine's set-up wrote into its registry
#   (a copy of the tests' prepared prefix, marked ready, whose registry files hold nothing: a
#   second Wine server wrote its own over them), so that no prefix is made here: the first start
#   says that it lacks Wine's services and mends it, and the game's save dialog then shows the
#   drives C: and Z: under マイ コンピューター. The mend writes files of the folder's own: the
#   system files of the base prefix, which the copy shares by hard links, stay as they were.
# - the copied folder's launchers put Wine's Marlett font into a prefix that has none, before the
#   program's first window, and leave a prefix's own Marlett alone: the editor's tool window then
#   shows its close button as Marlett's cross, not the letter "r". A stand-in Wine shows that a
#   prefix that does not exist yet is made before the program starts, with the font in it.
# Screenshots and logs stay in build/e2e/play_command.
source "$(dirname "$0")/e2e_lib.inc"
e2e_begin play_command "$@"
root="$(cd "$here/../.." && pwd)"
[ "$root/build/dist" -ef "$dist" ] || fail "tools/play.sh installs from $root/build/dist, not from this run's $dist"
play="$lane/play"
pp="$play/.wine"
mkdir -p "$play"
e2e_lost_prefix "$pp"
# The system files of the tests' base prefix, which the copy shares by hard links with every
# lane: the play folder's mend must write files of its own, not rewrite these under the other
# lanes' programs.
base_files() { find "$TAV_BASE_PREFIX/drive_c/windows/system32" -maxdepth 1 -type f -printf '%i %T@ %s %p\n' | sort | md5sum; }
base_before=$(base_files)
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
# What a line of a build's work begins with.
build_work='(Building|Linking|Generating|Drawing|Making) '
# The two programs as play.sh starts them: its arguments, its name for them, their process.
declare -A play_args=([game]="" [editor]=--editor) says=([game]="the game" [editor]="the map editor")
declare -A exe=([game]=tavrin.exe [editor]=tavedit.exe)
# How play.sh is started: on this lane's display, or (play_env=(-u DISPLAY)) with none.
play_env=()
# Starts tools/play.sh with arguments $2... in the background, its output into $lane/$1.log, as
# a person does in a terminal of this display; sets PLAY_PID.
play_start() {
  local log="$lane/$1.log"
  shift
  (cd /; [ -z "${held:-}" ] || exec {held}>&-; exec env "${play_env[@]}" TAV_PLAY_DIR="$play" TAV_XVFB=0 "$root/tools/play.sh" "$@") >"$log" 2>&1 &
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
# Runs a command in the prefix whose programs are asked: the play folder's (the copied folder's
# programs run in this lane's own).
asked="$pp"
in_play() { WINEPREFIX="$asked" "$@"; }

# Each program's window coming up under play.sh $1 (its log $2), whether it is shown, and how a
# person closes it.
open_game() {
  play_wait "オープニング" 180 "$1" || fail "the game's opening did not appear: $(tail -n 3 "$2")"
  in_play e2e_end_opening || fail "the opening did not end on a key"
  frame=$(e2e_wait_shown "Orvanta" 30) || fail "the game's main frame is not on the screen"
}
open_editor() {
  play_wait "Orvanta マップエディタ" 180 "$1" || fail "the editor's main window did not appear: $(tail -n 3 "$2")"
  in_play e2e_ctl wait $editor 10 || fail "the editor's main window is not the editor's"
}
shown_game() { in_play e2e_ctl shown ZrMainFrameWinClass; }
shown_editor() { in_play e2e_ctl shown $editor; }
close_game() { in_play e2e_ctl close ZrMainFrameWinClass; }
close_editor() {
  in_play e2e_ctl close $editor
  in_play e2e_wait_dialog "Orvanta マップエディタ" 30 || fail "no exit question"
  [ "$(in_play e2e_text '#32770' 65535)" = "Orvanta マップエディタを終了します。よろしいですか？" ] ||
    fail "the question at exit was $(in_play e2e_text '#32770' 65535)"
  in_play e2e_ctl click "#32770" 6
}
# F1 in the game shows the help page. The person brings the game's window (behind the editor's)
# to the front, then presses F1. The window manager may take a while on a loaded machine: asked
# again until the game's window is the active one, so that F1 goes to the game and not to the
# editor.
game_in_front() { xdotool windowactivate "$frame" 2>/dev/null; [ "$(xdotool getactivewindow 2>/dev/null)" = "$frame" ]; }
help_page() {
  e2e_wait_until game_in_front 60 ||
    fail "the game's window did not come to the front (the active window is $(xdotool getactivewindow 2>/dev/null))"
  e2e_keys "$frame" F1
  help=$(e2e_wait_shown "Dillo: Orvanta ヘルプ" 60) || fail "F1 opened no help page (X windows: $(
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do printf '"%s" ' "$(xdotool getwindowname "$w")"; done))"
  shot help
  # The browser's own quit key; the display's end takes it should it stay.
  e2e_keys "$help" ctrl+q
  e2e_wait_until '! e2e_shown "Dillo: Orvanta ヘルプ" >/dev/null' 10 || note "the browser stayed after Ctrl+Q"
}
# The game's save dialog lists the drives: a new game on small.ozm, 名前を付けて保存, its 場所
# list turned to マイ コンピューター as a person chooses it, whose folder view then shows the
# drives C: and Z: (a prefix without Wine's drive service shows none there; the 場所 list itself
# names the save folder's drive either way); then ｷｬﾝｾﾙ, and the game in play closed without
# saving, so that the game stands at its main frame again.
save_dialog_drives() {
  local dialog="#dialog:名前を付けて保存" computer
  in_play e2e_ctl command ZrMainFrameWinClass 2002
  in_play e2e_wait_dialog "開く" 30 || fail "no Open dialog"
  in_play e2e_ctl settext "#dialog:開く" 1148 small.ozm
  in_play e2e_ctl click "#dialog:開く" 1
  in_play e2e_wait_dialog "条件設定" 30 || fail "no conditions dialog for small.ozm"
  in_play e2e_ctl click "#dialog:条件設定" 1
  in_play e2e_ctl gone "#dialog:条件設定" 30 || fail "the conditions dialog stayed open"
  in_play e2e_ctl command ZrMainFrameWinClass 2005
  in_play e2e_wait_dialog "名前を付けて保存" 60 || fail "no Save dialog"
  computer=$(in_play e2e_ctl items "$dialog" 1137 | iconv -f CP932 -t UTF-8 | tr -d '\r' | grep -nxF "マイ コンピューター" | cut -d: -f1)
  [ -n "$computer" ] || fail "the save dialog's 場所 list has no マイ コンピューター"
  # The choice as the list reports it when it closes (CBN_SELENDOK).
  in_play e2e_ctl select "$dialog" 1137 $((computer - 1))
  in_play e2e_ctl post "$dialog" 0x0111 $(((9 << 16) | 1137)) 0
  in_play e2e_wait_until '[ "$(e2e_text "$dialog" 1137)" = "マイ コンピューター" ] && [ "$(e2e_ctl viewcount "$dialog" | tr -d "\r")" -ge 2 ]' 20 ||
    fail "the save dialog's マイ コンピューター shows $(in_play e2e_ctl viewcount "$dialog" | tr -d '\r') drives (場所: $(in_play e2e_text "$dialog" 1137))"
  note "the save dialog's マイ コンピューター shows $(in_play e2e_ctl viewcount "$dialog" | tr -d '\r') drives"
  in_play e2e_ctl click "$dialog" 2
  in_play e2e_ctl gone "$dialog" 30 || fail "ｷｬﾝｾﾙ left the save dialog open"
  in_play e2e_ctl command ZrMainFrameWinClass 2009
  in_play e2e_wait_dialog "Orvanta" 30 || fail "closing the game in play did not ask about saving"
  in_play e2e_ctl click "#dialog:Orvanta" 20004
  in_play e2e_ctl gone "#dialog:Orvanta" 30 || fail "保存しない left the question open"
}
# 0 when program $1 runs in the play folder.
runs() { in_play tav_program_runs "${exe[$1]}" >/dev/null; }
# The display the processes of program $1 run on (their DISPLAY), one a line.
displays_of() {
  local pid
  for pid in $(in_play tav_program_runs "${exe[$1]}"); do
    tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^DISPLAY=//p'
  done
}

lane_display=$DISPLAY
# first program, second program, the display play.sh finds (mixed: none for the first start,
# this lane's for the second), F1's page
orders=(
  "game editor lane help"
  "editor game none -"
  "game editor mixed -"
)
round=0
for order in "${orders[@]}"; do
  read -r first second where with_help <<<"$order"
  round=$((round + 1))
  one="$lane/$round-$first.log" two="$lane/$round-$second.log" again="$lane/$round-$first-again.log"
  if [ "$where" = lane ]; then play_env=(); else play_env=(-u DISPLAY); fi
  # The folder's Wine server of the round before has ended: its desktop was on that round's
  # display.
  e2e_wait_until '! in_play tav_server_running' 60 || fail "the play folder's Wine server stayed after its programs ended"

  e2e_step "$round: ${says[$first]} through play.sh ($where display)"
  before=$(built)
  play_start "$round-$first" ${play_args[$first]}
  first_play=$PLAY_PID
  if [ "$where" != lane ]; then
    # With no display, the start makes one and records it beside the folder's prefix: the
    # script looks at the programs there.
    e2e_wait_until '[ -s "$pp/.tav-display" ] || ! kill -0 $first_play 2>/dev/null' 180 && [ -s "$pp/.tav-display" ] ||
      fail "the start made no display of its own: $(tail -n 3 "$one")"
    read -r n _ <"$pp/.tav-display"
    export DISPLAY=":$n"
    private=$DISPLAY
    note "play.sh made the display $DISPLAY"
  fi
  open_$first "$first_play" "$one"
  if [ "$round" = 1 ]; then
    e2e_step "1: the play folder's prefix mended by the first start"
    [ "$(grep '^wine-env: ' "$one")" = "wine-env: the Wine prefix $pp, made before, lacks $E2E_LOST_LACKS: it is mended (wineboot -u)" ] ||
      fail "the first start did not say that it mended the prefix: $(grep '^wine-env: ' "$one" | tr '\n' ' ')"
    [ "$(base_files)" = "$base_before" ] || fail "the mend of the play folder's prefix rewrote the base prefix's system files"
    save_dialog_drives
  fi

  e2e_step "$round: ${says[$second]} through play.sh in the same folder, after the build that holds the tree"
  # Another build of the tree runs (the script holds the build lock, as tools/build.sh does): the
  # start waits for it before it builds or installs anything, and goes on when it ends.
  exec {held}>"$root/build/.lock"
  flock -w 300 "$held" || fail "the tree's build lock stayed taken for five minutes"
  if [ "$where" = mixed ]; then
    play_env=()
    export DISPLAY="$lane_display"
  fi
  play_start "$round-$second" ${play_args[$second]}
  second_play=$PLAY_PID
  e2e_wait_until 'grep -qxF "play: waiting for another build of this tree to finish (it holds $root/build/.lock)" "$two"' 120 ||
    fail "the start did not wait for the build that holds the tree: $(tail -n 3 "$two")"
  ! grep -q "play-folder:" "$two" && ! runs "$second" || fail "the start went on while another build held the tree"
  if [ "$round" = 1 ]; then
    # tools/build.sh started by itself waits as well (a person's build beside a start, or a run
    # of the tests), and with nothing changed builds nothing once the tree is free.
    ( [ -z "${held:-}" ] || exec {held}>&-; cd "$root"; exec env -u TAV_BUILD_LOCKED tools/build.sh --programs native win64 ) \
      >"$lane/$round-build.log" 2>&1 &
    build_pid=$!
    E2E_PIDS+=("$build_pid")
    E2E_LOGS+=("$lane/$round-build.log")
    e2e_wait_until 'grep -qxF "build: waiting for another build of this tree to finish (it holds $root/build/.lock)" "$lane/$round-build.log"' 120 ||
      fail "tools/build.sh did not wait for the build that holds the tree: $(tail -n 3 "$lane/$round-build.log")"
    kill -0 "$build_pid" 2>/dev/null || fail "tools/build.sh ended while another build held the tree"
  fi
  exec {held}>&-
  held=""
  if [ "$round" = 1 ]; then
    status=0
    wait "$build_pid" || status=$?
    [ "$status" = 0 ] || fail "tools/build.sh ended with $status once the tree was free: $(tail -n 3 "$lane/$round-build.log")"
    ! grep -E "$build_work" "$lane/$round-build.log" || fail "tools/build.sh did some work with nothing changed"
  fi
  # Both programs on the first one's display (the only one, with none of this desktop's); in
  # the mixed order each on the display its start found.
  e2e_wait_until "runs $second || ! kill -0 $second_play 2>/dev/null" 180 && runs "$second" ||
    fail "${says[$second]} did not start: $(tail -n 3 "$two")"
  declare -A on=([$first]="$DISPLAY" [$second]="$DISPLAY")
  [ "$where" != mixed ] || on[$first]=$private
  for p in "$first" "$second"; do
    [ "$(displays_of "$p" | sort -u)" = "${on[$p]}" ] || fail "${says[$p]} runs on the display $(displays_of "$p" | sort -u | paste -s -d ' '), not ${on[$p]}"
  done
  open_$second "$second_play" "$two"
  shot "$round-both"
  kill -0 "$first_play" 2>/dev/null || fail "the first play.sh ended when the second program started"
  runs "$first" || fail "the process of ${says[$first]} is gone"
  runs "$second" || fail "the process of ${says[$second]} is gone"
  shown_$first || fail "${says[$first]} is no longer shown"

  e2e_step "$round: neither start built or installed anything"
  after=$(built)
  [ "$after" = "$before" ] || fail "a start built: before $(diff <(echo "$before") <(echo "$after") | tr '\n' ' ')"
  ! grep -E "$build_work" "$one" "$two" || fail "a start's build did some work"
  grep -q "play-folder: $play: 0 file(s) installed" "$two" ||
    fail "the second start installed into the play folder: $(grep play-folder: "$two")"

  e2e_step "$round: a second start of ${says[$first]}"
  # It says that the program runs before anything else: no build, not even one that finds
  # nothing to do, and no installation, which would write the folder's list of what it holds.
  installed=$(stat -c '%i %y' "$play/.installed")
  status=0
  (cd /; env "${play_env[@]}" TAV_PLAY_DIR="$play" TAV_XVFB=0 "$root/tools/play.sh" ${play_args[$first]}) >"$again" 2>&1 || status=$?
  [ "$status" = 1 ] && grep -q "^play: ${says[$first]} already runs in $play " "$again" ||
    fail "a second start of ${says[$first]} ended with $status, saying: $(tail -n 2 "$again")"
  [ "$(grep -c . "$again")" = 1 ] || fail "a second start of ${says[$first]} did more than say so: $(head -n 3 "$again" | tr '\n' ' ')"
  [ "$(stat -c '%i %y' "$play/.installed")" = "$installed" ] || fail "a second start of ${says[$first]} installed into the play folder"
  kill -0 "$first_play" 2>/dev/null && kill -0 "$second_play" 2>/dev/null || fail "the second start ended a program"
  runs "$first" && runs "$second" || fail "the second start ended a program's process"

  if [ "$with_help" = help ]; then
    e2e_step "$round: F1 shows the help page"
    help_page
  fi

  e2e_step "$round: closing ${says[$first]}"
  close_$first || fail "${says[$first]} could not be closed"
  status=0
  e2e_wait_exit "$first_play" 60 || status=$?
  [ "$status" = 0 ] || fail "the first play.sh ended with status $status: $(tail -n 3 "$one")"
  if [ "$where" != lane ]; then
    # Once the display's keeper has struck the ended start off its record, it has decided; in
    # the mixed order the record lists no start then, and the folder's desktop still lives there.
    e2e_wait_until '! grep -qx "$first_play" "$pp/.tav-display" 2>/dev/null' 30 ||
      fail "the display's record still lists the ended start: $(tr '\n' ' ' <"$pp/.tav-display")"
    DISPLAY=$private xdpyinfo >/dev/null 2>&1 || fail "the display went with ${says[$first]}"
  fi
  kill -0 "$second_play" 2>/dev/null && runs "$second" || fail "${says[$second]} went with ${says[$first]}"

  e2e_step "$round: closing ${says[$second]}"
  shown_$second || fail "${says[$second]} is no longer shown"
  close_$second || fail "${says[$second]} could not be closed"
  status=0
  e2e_wait_exit "$second_play" 60 || status=$?
  [ "$status" = 0 ] || fail "the second play.sh ended with status $status: $(tail -n 3 "$two")"
  if [ "$where" != lane ]; then
    e2e_wait_until '! DISPLAY=$private xdpyinfo >/dev/null 2>&1' 60 || fail "the display play.sh made stayed after its programs ended"
    [ ! -e "$pp/.tav-display" ] || fail "the ended display is still recorded: $(head -n 1 "$pp/.tav-display")"
    export DISPLAY="$lane_display"
  fi
done

e2e_step "a copied folder through its launchers in a C.UTF-8 shell"
e2e_program_folder copy
[ -x tavrin.sh ] && [ -x tavedit.sh ] || fail "the ready-to-run folder has no launchers"
asked="$WINEPREFIX"
# Each launcher's program comes up readable, and is closed as a person closes it.
launched_tavrin() {
  e2e_ctl wait ZrMainFrameWinClass 60 || fail "the launcher started no game: $(tail -n 3 "$log")"
  e2e_ctl wait "$E2E_OPENING" 30 ||
    fail "no window titled オープニング: the texts are not in the Japanese code page ($(e2e_windows | LC_ALL=C grep -a visible | iconv -f CP932 -t UTF-8 -c | tr '\n' ' '))"
  shot launched-tavrin
  e2e_end_opening || fail "the opening did not end on a key"
  e2e_ctl close ZrMainFrameWinClass
}
launched_tavedit() {
  e2e_ctl wait $editor 60 || fail "the launcher started no editor: $(tail -n 3 "$log")"
  caption=$(e2e_text $editor)
  [ "$caption" = "Orvanta マップエディタ" ] ||
    fail "the editor's caption reads \"$caption\": the texts are not in the Japanese code page"
  shot launched-tavedit
  # A new map opens the tool window beside it, whose small caption Wine draws itself: its close
  # button is Marlett's cross, as ink symmetric left to right and top to bottom; without the
  # font it is the letter "r".
  e2e_ctl command $editor 40001
  e2e_ctl seen ToolWinClass 20 >/dev/null || fail "no tool window after 新規作成"
  e2e_wait_until close_button 20 || fail "the tool window's caption shows no close button: $SHOT"
  read -r points width height mirrored flipped <<<"$judged"
  [ "$mirrored" -ge 80 ] && [ "$flipped" -ge 80 ] ||
    fail "the tool window's close button is no cross ($points points in $width x $height, $mirrored% mirrored, $flipped% flipped): $SHOT"
  note "the tool window's close button: $points points in $width x $height, $mirrored% mirrored, $flipped% flipped"
  # The new map is not saved (いいえ), then the exit question as for a person.
  e2e_ctl close $editor
  e2e_wait_until '[ "$(e2e_text "#dialog:Orvanta マップエディタ" 65535)" = "マップをセーブしますか？" ]' 30 ||
    fail "closing the editor with a new map did not ask whether to save it"
  e2e_ctl click "#dialog:Orvanta マップエディタ" 7
  e2e_wait_until '[ "$(e2e_text "#dialog:Orvanta マップエディタ" 65535)" = "Orvanta マップエディタを終了します。よろしいですか？" ]' 30 ||
    fail "no exit question after the new map was not saved"
  e2e_ctl click "#dialog:Orvanta マップエディタ" 6
}
# The ink at the right end of the tool window's caption, in a screenshot taken now (`judged`,
# pixels.py symmetry); 1 while there is none (not yet painted).
close_button() {
  shot launched-tool-window
  read -r wx wy ww wh <<<"$(e2e_ctl rect ToolWinClass | tr -d '\r')"
  e2e_client_area ToolWinClass || return 1
  judged=$(python3 "$here/pixels.py" symmetry "$SHOT" $((wx + ww - 24)) "$wy" 24 $((Y - wy)))
  [ "${judged%% *}" -gt 0 ]
}
# The launchers' prefix has no Marlett of its own (the link to the tests' prefix's copy goes).
fonts="$WINEPREFIX/drive_c/windows/Fonts"
rm -f "$fonts/marlett.ttf"
for launcher in tavrin tavedit; do
  log="$lane/launcher-$launcher.log"
  (cd /; exec env -i HOME="$HOME" PATH=/usr/bin:/bin LANG=C.UTF-8 LC_ALL=C.UTF-8 DISPLAY="$DISPLAY" \
    WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all TAV_TEST_STATE_QUERY=1 "$work/$launcher.sh") >"$log" 2>&1 &
  launched=$!
  E2E_PIDS+=("$launched")
  E2E_LOGS+=("$log")
  launched_$launcher
  status=0
  e2e_wait_exit "$launched" 60 || status=$?
  [ "$status" = 0 ] || fail "the launcher $launcher.sh ended with status $status: $(tail -n 3 "$log")"
  cmp -s "$fonts/marlett.ttf" /usr/share/wine/fonts/marlett.ttf || fail "$launcher.sh did not put Wine's Marlett into $fonts"
done

e2e_step "the launchers where no Wine is found"
# A PATH with every command of this machine but Wine's, and a place of Wine's own that holds none.
bin="$lane/no-wine-bin"
mkdir -p "$bin"
find /usr/bin/ /bin/ -maxdepth 1 ! -type d ! -name 'wine*' -exec ln -sf -t "$bin" {} +
missing="$lane/no-wine/wine64"
for launcher in tavrin tavedit; do
  status=0
  said=$(cd /; env -i HOME="$HOME" PATH="$bin" LANG=C.UTF-8 TAV_WINE="wine64 $missing wine" "$work/$launcher.sh" 2>&1) || status=$?
  [ "$status" = 1 ] || fail "$launcher.sh without Wine ended with status $status, saying: $said"
  case "$launcher" in tavrin) what="the game" ;; *) what="the map editor" ;; esac
  [ "$said" = "$launcher: Wine is missing: $what needs the 64-bit Wine, and none was found (looked for wine64 on the PATH, $missing, wine on the PATH).
$launcher: on Debian, as root: apt-get install wine64" ] || fail "$launcher.sh without Wine said: $said"
done

e2e_step "the launchers where no browser is found, in a prefix that does not exist yet"
# Every command of this machine but the browsers F1's page could open in; Wine is a stand-in
# that says how it was started and whether the prefix's Fonts folder held Marlett then; its
# wineboot makes the prefix's registry and Fonts folder, as Wine's does. The launcher names the
# page, then starts the program all the same; the first start makes the prefix and puts Marlett
# into it before the program starts; the second finds a Marlett of the prefix's own and keeps it.
bin="$lane/no-browser-bin"
mkdir -p "$bin"
find /usr/bin/ /bin/ -maxdepth 1 ! -type d -exec ln -sf -t "$bin" {} +
rm -f "$bin"/{xdg-open,firefox,konqueror,mozilla,opera,dillo}
cat >"$lane/stand-in-wine" <<'EOF'
#!/bin/sh
fonts="$WINEPREFIX/drive_c/windows/Fonts"
[ "$1" != wineboot ] || { mkdir -p "$fonts" && : >"$WINEPREFIX/system.reg"; }
font=no
[ ! -f "$fonts/marlett.ttf" ] || font=yes
echo "wine: LC_ALL=$LC_ALL $* (Marlett: $font)"
EOF
chmod +x "$lane/stand-in-wine"
new_prefix="$lane/launcher-prefix"
declare -A booted=([tavrin]="wine: LC_ALL=ja_JP.UTF-8 wineboot -i (Marlett: no)
" [tavedit]="")
for launcher in tavrin tavedit; do
  status=0
  said=$(cd /; env -i HOME="$HOME" PATH="$bin" LANG=C.UTF-8 TAV_WINE="$lane/stand-in-wine" WINEPREFIX="$new_prefix" \
    "$work/$launcher.sh" 2>&1) || status=$?
  [ "$status" = 0 ] || fail "$launcher.sh without a browser ended with status $status, saying: $said"
  [ "$said" = "$launcher: no browser for the help page (F1) was found; open $(readlink -f "$work")/help/index.htm yourself
${booted[$launcher]}wine: LC_ALL=ja_JP.UTF-8 $launcher.exe (Marlett: yes)" ] || fail "$launcher.sh without a browser said: $said"
  if [ "$launcher" = tavrin ]; then
    cmp -s "$new_prefix/drive_c/windows/Fonts/marlett.ttf" /usr/share/wine/fonts/marlett.ttf ||
      fail "tavrin.sh did not put Wine's Marlett into the prefix it made"
    echo "the prefix's own Marlett" >"$new_prefix/drive_c/windows/Fonts/marlett.ttf"
  else
    [ "$(cat "$new_prefix/drive_c/windows/Fonts/marlett.ttf")" = "the prefix's own Marlett" ] ||
      fail "tavedit.sh replaced the prefix's own Marlett"
  fi
done
echo "play_command: ok"
