#!/usr/bin/env bash
# The Windows program in Wine's console, in an 80x25 tmux pane, started
# from cmd as a user would: the road typed key by key leaves the screen the
# Unix program leaves (light green on blue), the editing keys act, Ctrl+C
# breaks. After every way out the console is given back: the form gone,
# cmd's lines from before the start where they were, the cursor shown, and
# the next line typed to cmd echoed and run; the terminal's modes are as
# they were at the end. A run whose keys came from a file or a pipe leaves
# its last screen in sight below its command line, as a terminal does.
#   usage: windows_console.sh EXE SCENARIO [CODE_PAGES_EXE [CONSOLE_WINDOW_EXE]]   (WINEPREFIX set)
set -u
exe=$(realpath "$1")
scenario=$2
codePages=${3:+$(realpath "$3")}
consoleWindow=${4:+$(realpath "$4")}
here=$(cd "$(dirname "$0")" && pwd)
# A short folder of its own, wherever the clone or TMPDIR is: cmd's prompt
# and the command line typed after it stay within one row of the pane.
work=$(mktemp -d /tmp/lw2w.XXXXXX)
sock="lw2w-$scenario-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
# Wine under load starts a program in seconds.
WAIT_STEPS=600
# shellcheck source=tests/e2e/pane.sh
. "$here/pane.sh"
wine="env WINEPREFIX=\"$WINEPREFIX\" WINEDEBUG=-all /usr/lib/wine/wine64"
# The program copied into cmd's folder and run by its short name there, as
# a user who unzipped it would: the command line is the same wherever the
# clone is.
cp "$exe" "$work/legwise2.exe"
# Wine's console takes a key's bytes best one key at a time, and reads Home
# as ESC [ H (tmux sends ESC [ 1 ~).
keys() {
  for k in "$@"; do
    if [ "$k" = Home ]; then tm send-keys -t t -H 1b 5b 48; else tm send-keys -t t "$k"; fi
    sleep 0.1
  done
}
road=(1 0 Enter 3 0 Enter p Enter E S T Enter 2 Enter 6 Enter 1 5 Enter a Enter P S T Enter)
# Waits until a line of the pane is the text, trailing blanks aside.
waitLine() {
  for _ in $(seq 1 "$WAIT_STEPS"); do
    capture
    sed 's/ *$//' "$work/pane" | grep -qxF -- "$1" && return 0
    sleep 0.05
  done
  fail "timed out waiting for the line: $1"
}
# A line typed to cmd, once its prompt stands on the pane's last used line.
shell() {
  for _ in $(seq 1 "$WAIT_STEPS"); do
    capture
    sed 's/ *$//' "$work/pane" | grep . | tail -1 | grep -qE '^Z:.*>$' && break
    sleep 0.05
  done
  tm send-keys -t t -l "$1"
  tm send-keys -t t Enter
}
# cmd in the pane. Ctrl+C reaches the console as a key, as a Windows
# console takes it: where the terminal made it SIGINT, Wine would end cmd
# with the program (as it does cmd running ping).
startCmd() {
  start "cd \"$work\" && stty -isig && $wine cmd; stty isig"
}
# cmd, a line of its own shown, then the program started from it: `$1` its
# arguments (and redirections) as typed.
startInCmd() {
  startCmd
  shell "echo lines from before"
  waitLine "lines from before"
  sed 's/ *$//' "$work/pane" | sed '/^lines from before$/q' > "$work/lines.before"
  command="legwise2.exe${1:+ $1}"
  shell "$command"
}
# The console given back after the program ended with status `$1`: cmd's
# prompt follows the command line at once (no key is pressed for it), the
# lines from before are where they were, the form has gone, the cursor is
# shown, and a line typed to cmd echoes and runs.
givenBack() {
  shell "echo after %ERRORLEVEL%"
  waitLine "after $1"
  sed 's/ *$//' "$work/pane" > "$work/lines.after"
  head -n "$(wc -l < "$work/lines.before")" "$work/lines.after" | cmp -s - "$work/lines.before" \
    || fail "the lines from before the start are not where they were"
  grep -qF "usable zone entries" "$work/lines.after" && fail "the form stays on the console"
  # What follows the command line: the program's own text, if any, then
  # cmd's next prompt with the line typed to it.
  line=$(grep -nF -- ">$command" "$work/lines.after" | tail -1 | cut -d: -f1)
  [ -n "$line" ] && tail -n "+$line" "$work/lines.after" | grep . > "$work/tail"
  [ -s "$work/tail" ] || fail "the command line has gone"
  grep -qE '^Z:.*>echo after %ERRORLEVEL%$' "$work/tail" || fail "cmd's next line is not after the program's"
  [ "$(tm display -p -t t '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden"
}
# A run from a file left its last screen in sight (`$1`: the file of the
# screen as text), then the console was given back with status `$2`: below
# the command line, the screen's rows that hold anything, in order and
# without their trailing blanks, then cmd's next prompt; the cursor shown.
inSight() {
  shell "echo after %ERRORLEVEL%"
  waitLine "after $2"
  capture -S -200
  sed 's/ *$//' "$work/pane" > "$work/lines.after"
  line=$(grep -nF -- ">$command" "$work/lines.after" | tail -1 | cut -d: -f1)
  [ -n "$line" ] || fail "the command line has gone"
  tail -n "+$((line + 1))" "$work/lines.after" | sed '/>echo after %ERRORLEVEL%$/,$d' | grep . > "$work/tail"
  sed 's/ *$//' "$1" | grep . | diff - "$work/tail" || fail "the last screen is not in sight below the command line"
  grep -qE '^Z:.*>echo after %ERRORLEVEL%$' "$work/lines.after" || fail "cmd's next line is not after the program's"
  [ "$(tm display -p -t t '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden"
}
# Waits until the code pages have been shown `$1` times.
codePagesShown() {
  for _ in $(seq 1 "$WAIT_STEPS"); do
    capture -S -200
    # The line is whole once cmd's prompt follows it: the program has ended.
    [ "$(grep -c '^code pages' "$work/pane")" -ge "$1" ] \
      && sed 's/ *$//' "$work/pane" | tac | sed '/^code pages/q' | grep -qE '^Z:.*>' && return 0
    sleep 0.05
  done
  fail "timed out waiting for the code pages"
}
# The program alone in the pane ended with status `$1` and no key pressed
# for it: the form gone from the console, the cursor shown, the terminal's
# modes as they were.
endsAlone() {
  waitExit
  [ "$(cat "$work/status")" = "$1" ] || fail "status $(cat "$work/status"), wanted $1"
  capture
  grep -qF "usable zone entries" "$work/pane" && fail "the form stays on the console"
  [ "$(tm display -p -t t '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden"
  cmp -s "$work/before" "$work/after" || fail "the terminal's modes differ after the run"
}
ends() {
  shell "exit"
  waitExit
  cmp -s "$work/before" "$work/after" || fail "the terminal's modes differ after the run"
}
case "$scenario" in
  road)
    startInCmd ""
    waitFor "usable zone entries"
    keys "${road[@]}"
    waitFor "Again ?"
    sleep 0.3
    capture
    diff <(sed 's/ *$//' "$work/pane" | head -24) <(head -24 "$here/road.txt" | sed 's/Again ? n$/Again ?/') \
      || fail "screen differs from the Unix program's"
    capture -e
    head -1 "$work/pane" | grep -qE $'\e\\[[0-9;]*(92|1;32)' || fail "not bright green"
    head -1 "$work/pane" | grep -qE $'\e\\[[0-9;]*44' || fail "not on blue"
    keys n Enter
    givenBack 0
    ;;
  editing)
    # Ctrl+C reaches a program in Wine's console only as SIGINT, which
    # ends cmd too (as it does cmd running ping): the break's runs start
    # the program alone in the pane, and its console is given back blank.
    start "$wine \"$exe\""
    waitFor "usable zone entries"
    # Hour: 21, Home, Del -> 1. Minute: 30, two Backspaces, 4, Left, Ins, 1 -> 14.
    keys 2 1 Home DC Enter 3 0 BSpace BSpace 4 Left IC 1 Enter x Escape p Enter
    waitFor "zone"
    capture
    grep -qE '^ 1 +14 +p' "$work/pane" || fail "edited answers wrong"
    tm send-keys -t t C-c
    waitFor "Hit any key to return to system"
    grep -qF "*Break*" "$work/pane" || fail "no *Break*"
    sleep 0.5
    keys x
    endsAlone 0
    ;;
  keyfile)
    printf '10\r\n30\r\np\r\nEST\r\n2\r\n6\r\n15\r\na\r\nPST\r\nn\r\n' > "$work/keys.txt"
    startInCmd "< keys.txt"
    inSight "$here/road.txt" 0
    ;;
  told)
    # --results from a file with refused answers, stderr the console: the
    # last screen stays in sight, then the results, then every refusal
    # and the early end, in order, none lost with the form's buffer.
    printf '13\r\n10\r\n30\r\np\r\nXYZ\r\n' > "$work/keys.txt"
    startInCmd "--results < keys.txt"
    shell "echo after %ERRORLEVEL%"
    waitLine "after 1"
    capture -S -200
    sed 's/ *$//' "$work/pane" | sed -n '/usable zone entries/,$p' | grep -E '^(start|legwise2: )' > "$work/told"
    printf '%s\n' "start	end	day	dif	hrs	mins	days	dayhrs	outcome" \
      "legwise2: line 1: hour '13' refused: greater than 12; asked again" \
      "legwise2: line 5: zone 'XYZ' refused: Bad Input; the form starts afresh" \
      'legwise2: line 6: Input past end of file at "Start time, Hour?"' | expand |
      sed 's/ *$//' | diff - <(expand "$work/told") || fail "the results and stderr's lines are not below the last screen, in order"
    ;;
  results)
    # --results typed by hand: the results after the command line, on
    # lines of their own.
    startInCmd "--results"
    waitFor "usable zone entries"
    keys "${road[@]}"
    waitFor "Again ?"
    keys n Enter
    givenBack 0
    sed -n 2p "$work/tail" | grep -qE '^start +end +day' || fail "the results are not after the command line"
    grep -qE '^10 30 p EST +6 15 a PST +2 +645 +10 +45' "$work/tail" || fail "no result line"
    ;;
  nocolor)
    # NO_COLOR: the form in the console's own colours.
    startCmd
    shell "set NO_COLOR=1"
    shell "echo lines from before"
    waitLine "lines from before"
    sed 's/ *$//' "$work/pane" | sed '/^lines from before$/q' > "$work/lines.before"
    command=legwise2.exe
    shell "$command"
    waitFor "usable zone entries"
    keys "${road[@]}"
    waitFor "Again ?"
    sleep 0.3
    capture -e
    head -1 "$work/pane" | grep -qE $'\e\\[[0-9;]*(92|1;32)' && fail "bright green in spite of NO_COLOR"
    head -1 "$work/pane" | grep -qE $'\e\\[[0-9;]*44' && fail "on blue in spite of NO_COLOR"
    keys n Enter
    givenBack 0
    ;;
  resize)
    # The window resized under the form as it waits for a key, with no
    # size event (as a console host may resize it): the notice within a
    # moment, and the form whole again once the window is large enough.
    # The program runs in cmd's background, the window is set from cmd.
    [ -n "$consoleWindow" ] || fail "no console window program"
    cp "$consoleWindow" "$work/console_window.exe"
    # A name of its own, so that taskkill ends this one, not the other
    # scenarios' programs in the same prefix.
    own="lw2resize$$.exe"
    cp "$exe" "$work/$own"
    startCmd
    shell "start /b $own"
    waitFor "usable zone entries"
    # Typed to cmd, which reads them while the form stands.
    tm send-keys -t t -l "console_window.exe 60 20"
    tm send-keys -t t Enter
    waitFor "this one is 60x20."
    tm send-keys -t t -l "console_window.exe 80 25"
    tm send-keys -t t Enter
    waitFor "usable zone entries"
    # Nothing else is left running in the prefix.
    tm send-keys -t t -l "taskkill /f /im $own"
    tm send-keys -t t Enter
    waitFor "was forcibly terminated"
    ;;
  redirected)
    # Output to a file: Ctrl+C ends at once, nobody being able to read
    # "Hit any key to return to system"; the last screen goes to the file.
    start "$wine \"$exe\" > \"$work/screen.txt\""
    waitFor "usable zone entries"
    keys 1 0 Enter
    tm send-keys -t t C-c
    endsAlone 0
    grep -qF "*Break*" "$work/screen.txt" || fail "no *Break* in the last screen"
    ;;
  codepages)
    # --plain typed at the console: its code pages given back.
    [ -n "$codePages" ] || fail "no code page program"
    cp "$codePages" "$work/code_pages.exe"
    startCmd
    shell "code_pages.exe"
    codePagesShown 1
    before=$(grep -m1 '^code pages' "$work/pane")
    [ "$before" != "code pages 65001 65001" ] || fail "the console is UTF-8 already: nothing to tell"
    sed 's/ *$//' "$work/pane" | sed '/^code pages/q' > "$work/lines.before"
    command="legwise2.exe --plain"
    shell "$command"
    asked=0
    for answer in 10 30 p EST 2 6 15 a PST n; do
      asked=$((asked + 1))
      for _ in $(seq 1 "$WAIT_STEPS"); do
        capture
        [ "$(grep -cE '(, [A-Za-z/ ]+|^Again)\?( |$)' "$work/pane")" -ge "$asked" ] && break
        sleep 0.05
      done
      tm send-keys -t t -l "$answer"
      tm send-keys -t t Enter
    done
    shell "code_pages.exe"
    codePagesShown 2
    [ "$(grep '^code pages' "$work/pane" | tail -1)" = "$before" ] \
      || fail "code pages after --plain: $(grep '^code pages' "$work/pane" | tail -1), before: $before"
    ;;
  pipebreak)
    # Keys from a pipe whose writer waits and writes nothing: Ctrl+C breaks
    # the wait, and the program ends at once with status 0.
    start "{ trap '' INT; sleep 120 & echo \$! > \"$work/writer\"; wait; } | { $wine \"$exe\"; echo \$? > \"$work/exe.status\"; }"
    waitFor "usable zone entries"
    tm send-keys -t t C-c
    for _ in $(seq 1 "$WAIT_STEPS"); do
      [ -s "$work/exe.status" ] && break
      sleep 0.05
    done
    kill "$(cat "$work/writer")" 2>/dev/null
    [ -s "$work/exe.status" ] || fail "Ctrl+C did not end the wait for the pipe"
    [ "$(cat "$work/exe.status")" = 0 ] || fail "status $(cat "$work/exe.status"), wanted 0"
    # Keys from a pipe: the last screen, its break, stays in sight.
    capture
    grep -qF "usable zone entries" "$work/pane" || fail "the last screen is not in sight"
    grep -qF "*Break*" "$work/pane" || fail "the break is not in sight"
    [ "$(tm display -p -t t '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden"
    waitExit
    ;;
  *) fail "unknown scenario" ;;
esac
case "$scenario" in editing | resize | redirected | pipebreak) ;; *) ends ;; esac
echo "ok [$scenario]"
