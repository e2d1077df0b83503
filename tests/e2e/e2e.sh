#!/usr/bin/env bash
# End-to-end runs of the real program in tmux (80x25) and with files: a typed
# cycle against its expected screen and colours, the editing keys, break,
# resize, suspend, every way out with the terminal modes the same before and
# after, and the modes of redirected input and output.
#   usage: e2e.sh PROGRAM SCENARIO
set -u
prog=$(realpath "$1")
scenario=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
sock="lw2-$scenario-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
# fail, tm, newServer, start, capture, waitFor, waitExit
# shellcheck source=tests/e2e/pane.sh
. "$here/pane.sh"
keys() { for k in "$@"; do tm send-keys -t t "$k"; done; }
road=(10 Enter 30 Enter p Enter EST Enter 2 Enter 6 Enter 15 Enter a Enter PST Enter)
sameModes() { cmp -s "$work/before" "$work/after" || fail "stty -g differs: $(cat "$work/before") / $(cat "$work/after")"; }
status() { [ "$(cat "$work/status")" = "$1" ] || fail "status $(cat "$work/status"), wanted $1"; }
pidOfProgram() { pgrep -P "$(cat "$work/pid")" -f legwise2 | head -1; }

case "$scenario" in
  cycle)
    start "$prog"
    waitFor "usable zone entries"
    keys "${road[@]}"
    waitFor "Again ?"
    capture
    diff <(sed 's/ *$//' "$work/pane" | head -25) <(head -24 "$here/road.txt" | sed 's/Again ? n$/Again ?/'; echo) >/dev/null \
      || { diff <(sed 's/ *$//' "$work/pane" | head -25) <(head -24 "$here/road.txt" | sed 's/Again ? n$/Again ?/'; echo); fail "screen differs"; }
    capture -e
    # Blue everywhere (erased or written), the text bright green.
    head -1 "$work/pane" | grep -qE $'^(\e\\[[0-9;]*m)*\e\\[([0-9;]*;)?44m' || fail "not on blue"
    head -1 "$work/pane" | grep -qE $'\e\\[([0-9;]*;)?92m(\e\\[[0-9;]*m)*[^\e]*[0-9a-z]' || fail "not bright green"
    keys n Enter
    waitExit; status 0; sameModes
    # The last screen stays on the terminal; the shell's line below it is
    # in the terminal's own colours, and the cursor and autowrap are back.
    capture; grep -qF "10 hours  45  minutes" "$work/pane" || fail "last screen gone"
    waitFor MARK
    capture -e
    grep -F MARK "$work/pane" | grep -qF $'\e[44m' && fail "the shell's line is left blue"
    [ "$(tm display -p -t t '#{cursor_flag}#{wrap_flag}')" = 11 ] || fail "cursor or autowrap not back"
    ;;
  break-ahead)
    # A break with keys after it in the same write: the keys before it are
    # taken, the break acts at its place, and the rest is thrown away.
    start "$prog"
    waitFor "usable zone entries"
    tm send-keys -t t 1 C-c Enter 7
    waitFor "Hit any key to return to system"
    grep -E '^ 1' "$work/pane" | grep -qxE ' 1\*Break\* *' || fail "break not at its place"
    sleep 0.5
    keys x
    waitExit; status 0; sameModes
    ;;
  not-ctty)
    # On a terminal that is not the controlling one, Ctrl+C still breaks.
    start "setsid -w $prog"
    waitFor "usable zone entries"
    keys 4
    waitFor " 4"
    keys C-c
    waitFor "Hit any key to return to system"
    sleep 0.5
    keys x
    waitExit; status 0; sameModes
    ;;
  break-keys)
    # After the break any key returns to the system, as a PC keyboard gives
    # one: the keys the line has no use for too.
    for after in F1 F5 Up Down PPage Tab x Enter; do
      rm -f "$work/after" "$work/status"
      newServer
      start "$prog"
      waitFor "usable zone entries"
      keys C-c
      waitFor "Hit any key to return to system"
      sleep 0.5  # keys typed during the short pause are thrown away
      keys "$after"
      waitExit; status 0; sameModes
    done
    ;;
  ignored-int)
    # A SIGINT that the caller ignores (nohup, a script's background job)
    # stays ignored: with keys typed, and with keys from a pipe that waits;
    # the Ctrl+C key breaks all the same.
    start "trap '' INT; $prog"
    waitFor "usable zone entries"
    keys 10
    waitFor " 10"
    kill -INT "$(pidOfProgram)"
    sleep 0.3
    capture; grep -qF "*Break*" "$work/pane" && fail "an ignored SIGINT broke the run"
    keys Enter 30 Enter p Enter EST Enter 2 Enter 6 Enter 15 Enter a Enter PST Enter n Enter
    waitExit; status 0; sameModes
    rm -f "$work/after" "$work/status"
    newServer
    start "trap '' INT; { printf '10\n'; sleep 1; printf '30\np\nEST\n2\n6\n15\na\nPST\nn\n'; } | $prog"
    waitFor " 10"
    kill -INT "$(pidOfProgram)"
    waitExit; status 0; sameModes
    capture; grep -qF "10 hours  45  minutes" "$work/pane" || fail "the piped run did not reach its end"
    # The key breaks all the same: Ctrl+C is a key the program reads.
    rm -f "$work/after" "$work/status"
    newServer
    start "trap '' INT; $prog"
    waitFor "usable zone entries"
    keys C-c
    waitFor "Hit any key to return to system"
    sleep 0.5
    keys x
    waitExit; status 0; sameModes
    ;;
  bad-input)
    # A refused zone typed on the terminal: "Bad Input" stands a moment
    # where the zone was answered, and a key typed meanwhile goes to the
    # fresh form's start hour.
    start "$prog"
    waitFor "usable zone entries"
    keys 10 Enter 30 Enter p Enter
    waitFor "zone"
    tm send-keys -t t XYZ Enter 7
    waitFor "Bad Input"
    sed -n 6p "$work/pane" | grep -q "^Bad Input" || fail "Bad Input not on row 6"
    for _ in $(seq 1 40); do
      capture
      grep -qF "Bad Input" "$work/pane" || break
      sleep 0.05
    done
    grep -qF "Bad Input" "$work/pane" && fail "Bad Input stays"
    waitFor "Hour"
    [ "$(sed -n 5p "$work/pane" | sed 's/ *$//')" = " 7" ] || fail "the key typed meanwhile is lost"
    keys C-c
    waitFor "Hit any key to return to system"
    sleep 0.5
    keys x
    waitExit; status 0; sameModes
    ;;
  long-se)
    # A terminfo entry with a 300-byte cursor reset: the terminal is still
    # given back whole, at the end and after SIGTERM.
    infocmp -x xterm-256color | sed -e "s/^xterm-256color|[^,]*,/xterm-longse|long Se,/" \
      -e "s/Se=[^,]*,/Se=$(printf '\\\\E[0m%.0s' $(seq 1 75)),/" > "$work/longse.src"
    tic -x -o "$work/terminfo" "$work/longse.src" 2>/dev/null || fail "tic"
    for how in exit TERM; do
      rm -f "$work/after" "$work/status"
      newServer
      TERM_FOR_TEST=xterm-longse start "env TERMINFO=$work/terminfo $prog"
      waitFor "usable zone entries"
      if [ "$how" = exit ]; then keys "${road[@]}" n Enter; else kill -TERM "$(pidOfProgram)"; fi
      waitExit; sameModes
      waitFor MARK  # tmux has read all the program wrote
      [ "$(tm display -p -t t '#{cursor_flag}#{wrap_flag}')" = 11 ] || fail "cursor or autowrap not back ($how)"
    done
    ;;
  editing)
    start "$prog"
    waitFor "usable zone entries"
    # Hour: 21, Home, Del -> 1. Minute: 30, two Backspaces, 4, Left, Ins, 1 -> 14.
    # a/p: x, Esc, p. Zone: est, Left, Left, Right... End, typed as "est".
    keys 21 Home DC Enter 30 BSpace BSpace 4 Left IC 1 Enter x Escape
    sleep 0.1
    keys p Enter ES Home IC x Escape est Enter
    waitFor "Grx"
    capture
    grep -qE '^ 1 +14 +p +est +13 +14 +18 +14 +1094 ' "$work/pane" || fail "edited answers wrong"
    ;;
  break)
    start "$prog"
    waitFor "usable zone entries"
    keys 12
    waitFor " 12"
    keys C-c
    waitFor "Hit any key to return to system"
    grep -qF " 12*Break*" "$work/pane" || fail "no *Break*"
    sleep 0.5  # keys typed during the short pause are thrown away
    keys x
    waitExit; status 0; sameModes
    ;;
  resize)
    start "$prog"
    waitFor "usable zone entries"
    keys 10 Enter
    tm resize-window -t t -x 60 -y 20
    waitFor "this one is 60x20."
    tm resize-window -t t -x 100 -y 30
    waitFor "usable zone entries"
    capture; grep -qE '^ 10( |$)' "$work/pane" || fail "screen not whole again"
    keys 30 Enter
    waitFor "a/p"
    ;;
  suspend)
    tm new-session -d -s t -x 80 -y 25 "env TERM=xterm-256color PS1='$ ' bash --norc -i"
    waitFor '$'
    printf '%s\n' "stty -g > $work/before" "$prog" "echo \$? > $work/status" "stty -g > $work/after" > "$work/job.sh"
    keys "bash $work/job.sh" Enter
    waitFor "usable zone entries"
    keys 10
    waitFor " 10"
    keys C-z
    waitFor "Stopped"
    sleep 0.2  # the shell reports the job's wrapper; give the program its moment
    keys "stty -g > $work/suspended" Enter
    for _ in $(seq 1 40); do [ -s "$work/suspended" ] && break; sleep 0.05; done
    cmp -s "$work/before" "$work/suspended" || fail "modes not given back while suspended"
    keys clear Enter fg Enter
    waitFor "usable zone entries"
    capture; grep -qE '^ 10' "$work/pane" || fail "not redrawn after fg"
    keys Enter Enter; waitFor "a/p"
    tm send-keys -t t C-c; waitFor "Hit any key"; sleep 0.5; keys x
    waitExit; status 0; sameModes
    ;;
  suspend-burst)
    # 1, Ctrl+Z and a line for the shell typed in one burst: what follows the
    # suspend key is thrown away, as the terminal's own suspend key would
    # throw it away, so after fg the answer is 1 and the shell ran nothing.
    tm new-session -d -s t -x 80 -y 25 "env TERM=xterm-256color PS1='$ ' bash --norc -i"
    waitFor '$'
    printf '%s\n' "stty -g > $work/before" "$prog" "echo \$? > $work/status" "stty -g > $work/after" > "$work/job.sh"
    keys "bash $work/job.sh" Enter
    waitFor "usable zone entries"
    tm send-keys -t t -H 31 1a 65 63 68 6f 20 4c 45 41 4b 0d  # 1 ^Z echo LEAK CR
    waitFor "Stopped"
    sleep 0.3
    keys fg Enter
    waitFor "usable zone entries"
    capture
    grep -qF LEAK "$work/pane" && fail "keys typed after Ctrl+Z were kept"
    grep -qE '^ 1 *$' "$work/pane" || fail "the answer is not 1"
    keys Enter; waitFor "min"
    tm send-keys -t t C-c; waitFor "Hit any key"; sleep 0.5; keys x
    waitExit; status 0; sameModes
    ;;
  signals)
    # SEGV and ABRT stand for a crash: the terminal is put back all the same.
    for sig in TERM HUP QUIT SEGV ABRT USR1 USR2 ALRM VTALRM PROF XCPU XFSZ IO PWR SYS TRAP \
               STKFLT RTMIN RTMIN+5 RTMAX; do
      rm -f "$work/after" "$work/status"
      newServer
      start "$prog"
      waitFor "usable zone entries"
      keys 5 Insert
      sleep 0.1
      kill -s "$sig" "$(pidOfProgram)"
      waitExit; sameModes
      want=$((128 + $(kill -l "SIG$sig")))
      status "$want"
      waitFor MARK
      capture -e
      grep -F MARK "$work/pane" | grep -qE $'\e\\[[0-9;]*(92|44)m[^\e]*MARK' && fail "colours left on after SIG$sig"
    done
    ;;
  small)
    # Keys typed while the notice stands are not taken by the answer.
    start "$prog" 70 20
    waitFor "this one is 70x20"
    keys 5 Enter 7
    sleep 0.2
    tm resize-window -t t -x 80 -y 25
    waitFor "usable zone entries"
    capture
    grep -qE '^ *[57]' "$work/pane" && fail "a key typed under the notice was taken"
    grep -qF "min" "$work/pane" && fail "an Enter typed under the notice was taken"
    # Ctrl+C on the too-small notice ends the program at once.
    newServer
    rm -f "$work/after" "$work/status"
    start "$prog" 70 20
    waitFor "this one is 70x20"
    keys C-c
    waitExit; status 0; sameModes
    ;;
  pipe-in)
    # Keys from a pipe, drawn on the terminal.
    start "printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' | $prog"
    waitExit; status 0; sameModes
    capture; grep -qF "10 hours  45  minutes" "$work/pane" || fail "not drawn"
    ;;
  pipe-eof)
    # Keys from a pipe that ends in the middle: status 1, terminal intact.
    start "printf '10\n30\n' | $prog"
    waitExit; status 1; sameModes
    capture; grep -qF "Input past end of file" "$work/pane" || fail "no end-of-input message"
    ;;
  pipe-told)
    # Keys from a pipe, the form on the terminal, and stderr the terminal
    # too: the refusals and the early end are written once the terminal is
    # given back, below the last screen, in order, not drawn over.
    start "printf '13\n10\n30\np\nXYZ\n' | $prog --results"
    waitExit; status 1; sameModes
    waitFor MARK
    capture -S -50
    sed -n '/usable zone entries/,$p' "$work/pane" | grep '^legwise2: ' > "$work/told"
    printf '%s\n' "legwise2: line 1: hour '13' refused: greater than 12; asked again" \
      "legwise2: line 5: zone 'XYZ' refused: Bad Input; the form starts afresh" \
      'legwise2: line 6: Input past end of file at "Start time, Hour?"' |
      diff - "$work/told" || fail "stderr's lines are not below the last screen, in order"
    # A last line with no line end, and UTF-16 (PowerShell's), on the
    # terminal: the flight's end stays on it.
    for keys in "printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn'" \
                "{ printf '\xff\xfe'; printf '10\r\n30\r\np\r\nEST\r\n2\r\n6\r\n15\r\na\r\nPST\r\nn\r\n' | iconv -f UTF-8 -t UTF-16LE; }"; do
      newServer
      rm -f "$work/after" "$work/status"
      start "$keys | $prog"
      waitExit; status 0; sameModes
      capture; grep -qF "10 hours  45  minutes" "$work/pane" || fail "not drawn: $keys"
    done
    # Killed while its keys wait in the pipe: the terminal is put back,
    # then the refusal that waited for it is written, then the signal ends
    # the run.
    newServer
    rm -f "$work/after" "$work/status"
    start "{ printf '13\n10\n'; sleep 3; } | $prog --results"
    waitFor "usable zone entries"
    sleep 0.3
    kill -s TERM "$(pidOfProgram)"
    waitExit; status 143; sameModes
    waitFor MARK
    capture -S -50
    grep -qxF "legwise2: line 1: hour '13' refused: greater than 12; asked again" "$work/pane" ||
      fail "the refusal held for the terminal was lost to SIGTERM"
    ;;
  file-out)
    # Keys from the terminal, drawn on /dev/tty, last screen to the file.
    start "$prog > $work/out"
    waitFor "usable zone entries"
    keys "${road[@]}" n Enter
    waitExit; status 0; sameModes
    diff "$work/out" "$here/road.txt" || fail "printed screen differs"
    ;;
  files)
    printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' | "$prog" > "$work/out"; st=$?
    [ "$st" = 0 ] || fail "status $st"
    diff "$work/out" "$here/road.txt" || fail "printed screen differs"
    printf '10\r\n30\r\np\r\nEST\r\n2\r6\r15\ra\rPST\rn\r' | "$prog" > "$work/out" || fail "CRLF run failed"
    diff "$work/out" "$here/road.txt" || fail "CRLF screen differs"
    printf '10\n30\n' | "$prog" > "$work/out"; st=$?
    [ "$st" = 1 ] || fail "status $st for input that ends early"
    grep -qF "Input past end of file" "$work/out" || fail "no end-of-input message"
    [ "$(wc -l < "$work/out")" = 25 ] || fail "not 25 lines"
    TERM=dumb "$prog" < /dev/null > "$work/out"; st=$?
    [ "$st" = 1 ] || fail "status $st with no input"
    # A closed or unreadable stdin is told as such, in every mode, and
    # nothing is written on stdout.
    for mode in "" --results --plain; do
      for how in closed directory; do
        # shellcheck disable=SC2086
        if [ "$how" = closed ]; then timeout 10 "$prog" $mode <&- > "$work/out" 2> "$work/err"; st=$?
        else timeout 10 "$prog" $mode < / > "$work/out" 2> "$work/err"; st=$?; fi
        [ "$st" = 1 ] || fail "status $st with stdin $how ($mode)"
        [ -s "$work/out" ] && fail "stdout written with stdin $how ($mode)"
        want="legwise2: standard input: Bad file descriptor"
        [ "$how" = directory ] && want="legwise2: standard input: Is a directory"
        [ "$(cat "$work/err")" = "$want" ] || fail "stdin $how ($mode): stderr '$(cat "$work/err")'"
      done
    done
    # A closed stdout cannot take the last screen: told, status 1.
    printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' | timeout 10 "$prog" >&- 2> "$work/err"; st=$?
    [ "$st" = 1 ] || fail "status $st with stdout closed"
    grep -qF "write error" "$work/err" || fail "a closed stdout is not told"
    setsid "$prog" < "$here/road.txt" > "$work/out" 2>&1 </dev/null; st=$?
    [ "$st" = 1 ] || fail "status $st without a controlling terminal"
    # Esc in a file erases the line: 99, Esc, 5 is the hour 5.
    printf '99\0335\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' | "$prog" > "$work/out"
    grep -qE '^ 5 +30 +p +EST' "$work/out" || fail "Esc in a file is not the Esc key"
    # Output that cannot be written: told on stderr, a failing status.
    printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' | "$prog" > /dev/full 2> "$work/err"; st=$?
    [ "$st" = 1 ] || fail "status $st writing to /dev/full"
    grep -qxF "legwise2: write error: No space left on device" "$work/err" || fail "no write error: $(cat "$work/err")"
    # A reader that goes away ends the program as it ends cat: by SIGPIPE,
    # with no message; where SIGPIPE is ignored, the write error is told.
    printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' > "$work/keys"
    { sleep 0.3; "$prog" < "$work/keys" 2> "$work/err"; echo $? > "$work/st"; } | true
    [ "$(cat "$work/st")" = 141 ] || fail "status $(cat "$work/st") writing to a closed pipe"
    [ -s "$work/err" ] && fail "a message for a reader that went away: $(cat "$work/err")"
    { sleep 0.3; (trap '' PIPE; "$prog" < "$work/keys" 2> "$work/err"; echo $? > "$work/st"); } | true
    [ "$(cat "$work/st")" = 1 ] || fail "status $(cat "$work/st") with SIGPIPE ignored"
    grep -qxF "legwise2: write error: Broken pipe" "$work/err" || fail "no broken pipe error"
    "$prog" --results < "$work/keys" 2> "$work/err" | head -1 > "$work/out"
    [ "${PIPESTATUS[0]}" = 0 ] || [ "${PIPESTATUS[0]}" = 141 ] || fail "--results | head -1: status"
    [ -s "$work/err" ] && fail "--results | head -1: $(cat "$work/err")"
    # A line of a million characters keeps its first 255 and is read in
    # linear time (the figure is in make bench).
    { head -c 1000000 /dev/zero | tr '\0' 1; printf '\n'; } | timeout 20 "$prog" > "$work/out"; st=$?
    [ "$st" = 1 ] || fail "status $st for a long line"
    grep -qF "Redo from start" "$work/out" || fail "a long line was not refused as a number"
    ;;
  head)
    # Typed on the terminal, the results to a reader that has gone after
    # one line: the program ends by SIGPIPE, the terminal given back.
    start "$prog --results | head -1 > $work/head; echo \${PIPESTATUS[0]} > $work/piped"
    waitFor "usable zone entries"
    keys "${road[@]}"
    waitExit; sameModes
    [ "$(cat "$work/piped")" = 141 ] || fail "status $(cat "$work/piped"), wanted 141"
    [ "$(cat "$work/head")" = "$(printf 'start\tend\tday\tdif\thrs\tmins\tdays\tdayhrs\toutcome')" ] ||
      fail "head read $(cat "$work/head")"
    waitFor MARK
    capture -e
    grep -F MARK "$work/pane" | grep -qE $'\e\\[[0-9;]*(92|44)m[^\e]*MARK' && fail "colours left on"
    ;;
  results)
    # Typed on the terminal: the screen as usual, the lines to the file...
    start "$prog --results > $work/out"
    waitFor "usable zone entries"
    keys "${road[@]}"
    waitFor "Again ?"
    # Each line is written as soon as it is made, before the prompt waits.
    [ "$(sed -n 2p "$work/out")" = $'10 30 p EST\t6 15 a PST\t2\t645\t10\t45\t\t\tlater' ] ||
      fail "the line was not written while the Again prompt waits: $(cat "$work/out")"
    keys n Enter
    waitExit; status 0; sameModes
    [ "$(sed -n 2p "$work/out")" = $'10 30 p EST\t6 15 a PST\t2\t645\t10\t45\t\t\tlater' ] ||
      fail "results to a file: $(cat "$work/out")"
    # ...or, on the terminal itself, after the screen is given back.
    newServer
    rm -f "$work/after" "$work/status"
    start "$prog --results"
    waitFor "usable zone entries"
    keys "${road[@]}"
    waitFor "Again ?"
    capture; grep -qF "outcome" "$work/pane" && fail "results shown before the end"
    keys n Enter
    waitExit; status 0; sameModes
    waitFor MARK
    grep -qF "10 hours  45  minutes" "$work/pane" || fail "the last screen is gone"
    grep -qE '^10 30 p EST\s+6 15 a PST\s+2\s+645\s+10\s+45 ' "$work/pane" || fail "no results line"
    ;;
  plain)
    # Plain lines from files: the transcripts as expected, no escape byte.
    for name in road refusals; do
      "$prog" --plain < "$here/plain/$name.keys" > "$work/out"; st=$?
      [ "$st" = 0 ] || fail "$name: status $st"
      diff "$here/plain/$name.txt" "$work/out" || fail "$name transcript differs"
    done
    # TERM=dumb on a terminal, typed key by key: the prompts as lines, the
    # result as a line of text, and not one escape byte on the wire.
    TERM_FOR_TEST=dumb start "$prog"
    tm pipe-pane -t t -o "cat >> $work/wire"
    waitFor "numbers ok"
    for answer in 10 30 p EST 2 6 15 a PST; do
      for ((i = 0; i < ${#answer}; i++)); do tm send-keys -t t -l "${answer:i:1}"; done
      tm send-keys -t t Enter
      sleep 0.05
    done
    waitFor "Again?"
    grep -qxF "10 hours  45  minutes" "$work/pane" || fail "no result line"
    # Every question said where it is asked, the answer typed after it.
    for q in "Start time, Hour? 10" "Start time, min? 30" "Start time, a/p? p" "Start time, zone? EST" \
             "End time, ending day? 2" "End time, Hour? 6" "End time, min? 15" "End time, a/p? a" \
             "End time, zone? PST"; do
      grep -qxF "$q" "$work/pane" || fail "not asked: $q"
    done
    grep -qxF "24h 22, min 30, Grx 27, min 30, mins 1650, Adj 5" "$work/pane" || fail "no start row"
    keys n Enter
    waitExit; status 0; sameModes
    grep -q $'\e' "$work/wire" && fail "an escape byte on the wire"
    # Ctrl+C breaks at once, with status 0.
    newServer; rm -f "$work/after" "$work/status"
    TERM_FOR_TEST=dumb start "$prog"
    waitFor "numbers ok"
    keys 12 Enter
    waitFor "min?"
    keys C-c
    waitFor "*Break*"
    waitExit; status 0; sameModes
    ;;
  *) fail "unknown scenario" ;;
esac
echo "ok [$scenario]"
