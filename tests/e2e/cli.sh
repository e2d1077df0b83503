#!/usr/bin/env bash
# The command line: each option, a bad option, an operand (stdout, stderr,
# status); and the results stream against expected files (flights, the two
# notices, a refused zone, answers asked again, later days, input that ends
# early).
#   usage: cli.sh PROGRAM VERSION
set -u
prog=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# args | status | stdout's first line ('' for none) | stderr's first line ('' for none)
while IFS='|' read -r args want out err; do
  # shellcheck disable=SC2086
  "$prog" $args < /dev/null > "$work/out" 2> "$work/err"; st=$?
  [ "$st" = "$want" ] || fail "'$args': status $st, wanted $want"
  [ "$(head -1 "$work/out")" = "$out" ] || fail "'$args': stdout '$(head -1 "$work/out")'"
  [ "$(head -1 "$work/err")" = "$err" ] || fail "'$args': stderr '$(head -1 "$work/err")'"
  if [ "$want" = 2 ]; then
    [ "$(sed -n 2p "$work/err")" = "Try 'legwise2 --help' for more information." ] ||
      fail "'$args': no pointer to --help"
  fi
done < <(sed "s/@VERSION@/$version/" <<'TABLE'
--help|0|Usage: legwise2 [OPTION]...|
-h|0|Usage: legwise2 [OPTION]...|
--he|0|Usage: legwise2 [OPTION]...|
--version|0|legwise2 @VERSION@|
-V|0|legwise2 @VERSION@|
--results --version|0|legwise2 @VERSION@|
--bogus|2||legwise2: unrecognized option '--bogus'
-x|2||legwise2: invalid option -- 'x'
--help=yes|2||legwise2: option '--help' doesn't allow an argument
legs.txt|2||legwise2: invalid start time 'legs.txt' (a time is H:MM with a or p, as 10:30p)
-- -h|2||legwise2: invalid start time '-h' (a time is H:MM with a or p, as 10:30p)
--plain --results|2||legwise2: --plain and --results cannot be used together
--results --plain 10:30p EST 2 6:15a PST|2||legwise2: --plain and --results cannot be used together
--results|1|start	end	day	dif	hrs	mins	days	dayhrs	outcome|legwise2: line 1: Input past end of file at "Start time, Hour?"
TABLE
)
"$prog" --help | grep -q -- '--results' || fail "--help does not name --results"
# Help and version that cannot be written: told, with a failing status.
for opt in --help --version; do
  "$prog" $opt > /dev/full 2> "$work/err"; st=$?
  [ "$st" = 1 ] || fail "$opt to /dev/full: status $st"
  [ "$(cat "$work/err")" = "legwise2: write error: No space left on device" ] ||
    fail "$opt to /dev/full: stderr '$(cat "$work/err")'"
done
# A closed stdout loses nothing silently: every way of running says so.
flight="$here/results/flights.keys"
for opt in "" --results --plain; do
  # shellcheck disable=SC2086
  "$prog" $opt < "$flight" >&- 2> "$work/err"; st=$?
  [ "$st" = 1 ] || fail "'$opt' with stdout closed: status $st"
  grep -qx "legwise2: write error: Bad file descriptor" "$work/err" ||
    fail "'$opt' with stdout closed: stderr '$(cat "$work/err")'"
done
# --version as GNU programs write it: name and version, copyright, licence,
# no warranty.
"$prog" --version | sed -n '2p;3p;$p' > "$work/out"
grep -qx "Copyright (C) 2026 The LegWise 2 authors." "$work/out" || fail "--version: no copyright line"
grep -q "^License MIT" "$work/out" || fail "--version: no licence line"
grep -q "NO WARRANTY" "$work/out" || fail "--version: no warranty line"

for keys in "$here"/results/*.keys; do
  name=$(basename "$keys" .keys)
  "$prog" --results < "$keys" > "$work/$name.tsv" 2> "$work/err"; st=$?
  diff "$here/results/$name.tsv" "$work/$name.tsv" > "$work/diff" || { fail "$name differs"; cat "$work/diff"; }
  if [ "$name" = ends-early ]; then
    [ "$st" = 1 ] || fail "$name: status $st"
    [ "$(cat "$work/err")" = 'legwise2: line 13: Input past end of file at "Start time, a/p?"' ] ||
      fail "$name: stderr $(cat "$work/err")"
  elif [ -e "$here/results/$name.err" ]; then
    # Answers refused: each told, and the run fails.
    [ "$st" = 1 ] || fail "$name: status $st"
    diff "$here/results/$name.err" "$work/err" || fail "$name: stderr differs"
  else
    [ "$st" = 0 ] || fail "$name: status $st"
    [ -s "$work/err" ] && fail "$name: stderr $(cat "$work/err")"
  fi
done
# One flight as arguments: the form's answers in its order, the result in
# its words (stdout whole: lines apart by '@'), or a usage error naming the
# argument (stderr's first line) with nothing on stdout.
while IFS='|' read -r args want out err; do
  # shellcheck disable=SC2086
  "$prog" $args < /dev/null > "$work/out" 2> "$work/err"; st=$?
  [ "$st" = "$want" ] || fail "'$args': status $st, wanted $want"
  [ "$(cat "$work/out")" = "$(printf '%s' "$out" | tr '@' '\n')" ] || fail "'$args': stdout '$(cat "$work/out")'"
  [ "$(head -1 "$work/err")" = "$err" ] || fail "'$args': stderr '$(head -1 "$work/err")'"
  if [ "$want" = 2 ]; then
    [ "$(sed -n 2p "$work/err")" = "Try 'legwise2 --help' for more information." ] ||
      fail "'$args': no pointer to --help"
  fi
done <<'TABLE'
10:30p EST 2 6:15a PST|0|10 hours  45  minutes|
10:30pm est 2 6:15AM pst|0|10 hours  45  minutes|
10:30P +5 2 6:15am +8|0|10 hours  45  minutes|
10:30p EST 3 6:15a PST|0|34 hours  45  minutes@1  days  10  hours  45  minutes|
12:00a 0 1 12:59p 0|0|12 hours  59  minutes|
10:30p EST 1.5 6:15p PST|0|10 hours  45  minutes|
--results 10:30p EST 2 6:15a PST|0|start	end	day	dif	hrs	mins	days	dayhrs	outcome@10 30 p EST	6 15 a PST	2	645	10	45			later|
--results 10:30p EST 1 10:30p EST|0|start	end	day	dif	hrs	mins	days	dayhrs	outcome@10 30 p EST	10 30 p EST	1						same|
10:30p EST 1 6:15a PST|0|You have entered an ending time@which appears to be earlier than@the starting time.@And a second day was not requested.@Enter 2 at the Day2 prompt@if you intend that@the ending-time is to be on the following day.|
13:30p EST 2 6:15a PST|2||legwise2: start time '13:30p' refused: hour greater than 12
10:60p EST 2 6:15a PST|2||legwise2: start time '10:60p' refused: minute greater than 59
10:30 EST 2 6:15a PST|2||legwise2: invalid start time '10:30' (a time is H:MM with a or p, as 10:30p)
10:30x EST 2 6:15a PST|2||legwise2: invalid start time '10:30x' (a time is H:MM with a or p, as 10:30p)
1030p EST 2 6:15a PST|2||legwise2: invalid start time '1030p' (a time is H:MM with a or p, as 10:30p)
10:3p EST 2 6:15a PST|2||legwise2: invalid start time '10:3p' (a time is H:MM with a or p, as 10:30p)
10:30p XYZ 2 6:15a PST|2||legwise2: start zone 'XYZ' refused: Bad Input
10:30p EST 400 6:15a PST|2||legwise2: ending day '400' refused: greater than 365
10:30p EST two 6:15a PST|2||legwise2: ending day 'two' refused: Redo from start
10:30p EST 1e39 6:15a PST|2||legwise2: ending day '1e39' refused: Overflow
10:30p EST 2 14:15a PST|2||legwise2: end time '14:15a' refused: hour greater than 12
10:30p EST 2 6:15a est,|2||legwise2: end zone 'est,' refused: Redo from start
10:30p EST 2 6:15a XYZ|2||legwise2: end zone 'XYZ' refused: Bad Input
10:30p|2||legwise2: missing start zone after '10:30p'
10:30p EST 2 6:15a|2||legwise2: missing end zone after '6:15a'
10:30p EST 2 6:15a PST x|2||legwise2: extra operand 'x' (five are asked: start time, start zone, ending day, end time, end zone)
10:30p X EST 2 6:15a PST|2||legwise2: extra operand 'PST' (five are asked: start time, start zone, ending day, end time, end zone)
--results 10:30p EST 2 6:15a XYZ|2||legwise2: end zone 'XYZ' refused: Bad Input
TABLE
# An answer that would be two lines is no answer.
"$prog" 10:30p "$(printf 'EST\n2')" 2 6:15a PST > "$work/out" 2> "$work/err"; st=$?
[ "$st" = 2 ] && [ ! -s "$work/out" ] || fail "a zone of two lines: status $st, stdout '$(cat "$work/out")'"

# Refusals of every kind, told with their line numbers, with lines ending
# in LF, in CR LF, and with no line end after the last line (a line all
# the same, as Notepad saves it); the stream, the messages and the status
# are the same each way. Keys: lines apart by '/'; messages apart by '@'.
flight='10/30/p/EST/2/6/15/a/PST'
while IFS='|' read -r keys want; do
  printf '%s\n' "$keys" | tr '/' '\n' > "$work/lf.keys"
  sed 's/$/\r/' "$work/lf.keys" > "$work/crlf.keys"
  printf '%s' "$keys" | tr '/' '\n' > "$work/nofinal.keys"
  "$prog" --results < "$work/lf.keys" > "$work/lf.tsv" 2>/dev/null
  for ending in lf crlf nofinal; do
    "$prog" --results < "$work/$ending.keys" > "$work/out" 2> "$work/err"; st=$?
    expected=$(printf '%s' "$want" | tr '@' '\n')
    [ "$(cat "$work/err")" = "$expected" ] || fail "'$keys' ($ending): stderr '$(cat "$work/err")'"
    want_st=1
    [ -z "$want" ] && want_st=0
    [ "$st" = "$want_st" ] || fail "'$keys' ($ending): status $st, wanted $want_st"
    cmp -s "$work/out" "$work/lf.tsv" || fail "'$keys' ($ending): another stream"
  done
done < <(sed "s#@FLIGHT@#$flight#g" <<'TABLE'
@FLIGHT@/n|
abc/@FLIGHT@/n|legwise2: line 1: hour 'abc' refused: Redo from start; asked again
10/30/p/EST/1e39/2/6/15/a/PST/n|legwise2: line 5: ending day '1e39' refused: Overflow; asked again
13/@FLIGHT@/n|legwise2: line 1: hour '13' refused: greater than 12; asked again
10/60/30/p/EST/2/6/15/a/PST/n|legwise2: line 2: minute '60' refused: greater than 59; asked again
10/30/am/p/EST/2/6/15/a/PST/n|legwise2: line 3: a/p 'am' refused: not a, p, A or P; asked again
10/30/p/EST/400/2/6/15/a/PST/n|legwise2: line 5: ending day '400' refused: greater than 365; asked again
10/30/p/XYZ/@FLIGHT@/n|legwise2: line 4: zone 'XYZ' refused: Bad Input; the form starts afresh
10/30/p/EST/2/6/15/a/P ST/@FLIGHT@/n|legwise2: line 9: zone 'P ST' refused: Bad Input; the form starts afresh
10/30/p/EST/a,b/2/6/15/a/PST/n|legwise2: line 5: ending day 'a,b' refused: Redo from start; asked again
@FLIGHT@/yes/n|legwise2: line 10: Again answer 'yes' refused: not Y, y, N or n; asked again
10/30/p/EST/1/6/15/a/PST/a,b//@FLIGHT@/n|legwise2: line 10: pause 'a,b' refused: Redo from start; asked again
13/10/75/30/x/p/XYZ/@FLIGHT@/n|legwise2: line 1: hour '13' refused: greater than 12; asked again@legwise2: line 3: minute '75' refused: greater than 59; asked again@legwise2: line 5: a/p 'x' refused: not a, p, A or P; asked again@legwise2: line 7: zone 'XYZ' refused: Bad Input; the form starts afresh
TABLE
)
# Lines ending in CR LF or in CR alone are the same lines; and a file of
# many cycles is read in blocks, so lines fall across the blocks' edges.
sed 's/$/\r/' "$here/results/flights.keys" > "$work/crlf.keys"
tr '\n' '\r' < "$here/results/flights.keys" > "$work/cr.keys"
for ending in crlf cr; do
  "$prog" --results < "$work/$ending.keys" | diff "$here/results/flights.tsv" - > /dev/null ||
    fail "lines ending in $ending give another stream"
done
flight=$(sed -n 1,9p "$here/results/flights.keys")
line=$(sed -n 2p "$here/results/flights.tsv")
for i in $(seq 4999); do printf '%s\ny\n' "$flight"; done > "$work/many.keys"
printf '%s\nn\n' "$flight" >> "$work/many.keys"
"$prog" --results < "$work/many.keys" > "$work/many.tsv" || fail "5,000 cycles: status $?"
[ "$(grep -cxF "$line" "$work/many.tsv")" = 5000 ] || fail "5,000 cycles do not give 5,000 equal lines"
[ "$(wc -l < "$work/many.tsv")" = 5001 ] || fail "5,000 cycles give another line count"

# Without options, the program is as it always was.
printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' | "$prog" | diff - "$here/road.txt" > /dev/null ||
  fail "the screen mode changed"
[ "$failed" = 0 ] && echo "cli: ok"
exit "$failed"
