#!/usr/bin/env bash
# The command line: each option, a bad option, an operand (stdout, stderr,
# status), a table of one flight's arguments as a shell user writes them,
# nothing raw on stderr; the results stream against expected files
# (flights, the two notices, a refused zone, answers asked again, later
# days, input that ends early); --plain's reasons; the bash completion;
# the README's screen, and what the README, --help and the man page say
# alike; the web preset's configuration.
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
10:30p -3 2 6:15a PST --help|0|Usage: legwise2 [OPTION]...|
10:30p -3 2 6:15a PST -V|0|legwise2 @VERSION@|
--bogus|2||legwise2: unrecognized option '--bogus'
-x|2||legwise2: invalid option -- 'x'
--help=yes|2||legwise2: option '--help' doesn't allow an argument
legs.txt|2||legwise2: invalid start time 'legs.txt' (a time is H:MM with a or p, as 10:30p; an hour with a or p, as 10p; or H:MM on the 24-hour clock, as 22:30)
-- -h|2||legwise2: invalid start time '-h' (a time is H:MM with a or p, as 10:30p; an hour with a or p, as 10p; or H:MM on the 24-hour clock, as 22:30)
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
# argument and what it takes (stderr's first line, then the pointer to
# --help) with nothing on stdout, or no duration (status 1: stdout as given,
# stderr one line). The arguments are as a shell user writes them (quotes
# and $'...' allowed); @TIME@, @ZONE@ and @DAY@ stand for what a time, a
# zone and a day take. The locale is UTF-8.
time_takes='(a time is H:MM with a or p, as 10:30p; an hour with a or p, as 10p; or H:MM on the 24-hour clock, as 22:30)'
zone_takes='(a zone is ADT, AST, EDT, EST, CDT, CST, MDT, MST, PDT, PST or HST, in capitals or small letters, or a signed number of hours from -12 to +12)'
day_takes='(a day is a whole number from 1 to 365: 1 the starting day, 2 the next)'
header='start	end	day	dif	hrs	mins	days	dayhrs	outcome'
while IFS='|' read -r args want out err; do
  eval "set -- $args"
  LC_ALL=C.UTF-8 "$prog" "$@" < /dev/null > "$work/out" 2> "$work/err"; st=$?
  [ "$st" = "$want" ] || fail "[$args]: status $st, wanted $want"
  [ "$(cat "$work/out")" = "$(printf '%s' "$out" | tr '@' '\n')" ] || fail "[$args]: stdout '$(cat "$work/out")'"
  [ "$(head -1 "$work/err")" = "$err" ] || fail "[$args]: stderr '$(head -1 "$work/err")'"
  case $want in
    2)
      [ "$(sed -n 2p "$work/err")" = "Try 'legwise2 --help' for more information." ] ||
        fail "[$args]: no pointer to --help"
      [ "$(wc -l < "$work/err")" = 2 ] || fail "[$args]: more than the error and the pointer"
      ;;
    1) [ "$(wc -l < "$work/err")" = 1 ] || fail "[$args]: stderr is not one line" ;;
    0) [ -s "$work/err" ] && fail "[$args]: stderr '$(cat "$work/err")'" ;;
  esac
  # Nothing from outside reaches stderr raw: no control byte but the line
  # ends, no C1 control, no byte of no character (UTF-8 here).
  LC_ALL=C grep -qP '[\x00-\x09\x0b-\x1f\x7f]' "$work/err" && fail "[$args]: a control byte on stderr"
  LC_ALL=C.UTF-8 grep -qP '[\x{80}-\x{9f}]' "$work/err" && fail "[$args]: a C1 control on stderr"
  iconv -f UTF-8 -t UTF-8 "$work/err" > /dev/null 2>&1 || fail "[$args]: stderr is not UTF-8"
done < <(sed -e "s/@TIME@/$time_takes/g" -e "s/@ZONE@/$zone_takes/g" -e "s/@DAY@/$day_takes/g" \
             -e "s/@HEADER@/$header/g" <<'TABLE'
10:30p EST 2 6:15a PST|0|10 hours  45  minutes|
10:30pm est 2 6:15AM pst|0|10 hours  45  minutes|
10:30P +5 2 6:15am +8|0|10 hours  45  minutes|
10:30p EST 3 6:15a PST|0|34 hours  45  minutes@1  days  10  hours  45  minutes|
12:00a 0 1 12:59p 0|0|12 hours  59  minutes|
22:30 EST 2 06:15 PST|0|10 hours  45  minutes|
22:30 EST 2 6:15 PST|0|10 hours  45  minutes|
0:00 0 1 12:00 0|0|12 hours  0  minutes|
00:15 0 1 23:59 0|0|23 hours  44  minutes|
10p EST 2 6a PST|0|11 hours  0  minutes|
10pm EST 2 6AM PST|0|11 hours  0  minutes|
' 10:30p ' '  EST ' ' 2 ' $'\t6:15a\t' ' PST'|0|10 hours  45  minutes|
10:30p EST 002 6:15a PST|0|10 hours  45  minutes|
10:30p EST 365 6:15a PST|0|8722 hours  45  minutes@363  days  10  hours  45  minutes|
--results 10:30p EST 2 6:15a PST|0|@HEADER@@10 30 p EST	6 15 a PST	2	645	10	45			later|
--results 22:30 EST 2 06:15 PST|0|@HEADER@@10 30 p EST	6 15 a PST	2	645	10	45			later|
10:30p EST 2 6:15a PST --results|0|@HEADER@@10 30 p EST	6 15 a PST	2	645	10	45			later|
10:30p EST --results 2 6:15a PST|0|@HEADER@@10 30 p EST	6 15 a PST	2	645	10	45			later|
10:30p -3 2 6:15a PST --results|0|@HEADER@@10 30 p -3	6 15 a PST	2	1125	18	45			later|
10:30p -0 2 6:15a +12 --res|0|@HEADER@@10 30 p -0	6 15 a +12	2	1185	19	45			later|
-- 10:30p -3 2 6:15a PST|0|18 hours  45  minutes|
10:30p EST 1 6:15a PST|1||legwise2: the end is earlier than the start on ending day 1 (1 is the starting day, 2 the next)
10:30p EST 1 10:30p EST|1||legwise2: the end is the same as the start on ending day 1 (1 is the starting day, 2 the next)
11:00p +12 2 1:00a -12|1||legwise2: the end is earlier than the start on ending day 2 (1 is the starting day, 2 the next)
--results 10:30p EST 1 10:30p EST|1|@HEADER@@10 30 p EST	10 30 p EST	1						same|legwise2: the end is the same as the start on ending day 1 (1 is the starting day, 2 the next)
--results 10:30p EST 1 6:15a PST|1|@HEADER@@10 30 p EST	6 15 a PST	1						earlier|legwise2: the end is earlier than the start on ending day 1 (1 is the starting day, 2 the next)
13:30p EST 2 6:15a PST|2||legwise2: start time '13:30p' refused: hour greater than 12
22:30p EST 2 6:15a PST|2||legwise2: start time '22:30p' refused: hour greater than 12
10:60p EST 2 6:15a PST|2||legwise2: start time '10:60p' refused: minute greater than 59
22:60 EST 2 6:15a PST|2||legwise2: start time '22:60' refused: minute greater than 59
24:00 EST 2 6:15a PST|2||legwise2: invalid start time '24:00' @TIME@
10:5p EST 2 6:15a PST|2||legwise2: invalid start time '10:5p' @TIME@
10 EST 2 6:15a PST|2||legwise2: invalid start time '10' @TIME@
10:30x EST 2 6:15a PST|2||legwise2: invalid start time '10:30x' @TIME@
10:30pmx EST 2 6:15a PST|2||legwise2: invalid start time '10:30pmx' @TIME@
1030p EST 2 6:15a PST|2||legwise2: invalid start time '1030p' @TIME@
10:3p EST 2 6:15a PST|2||legwise2: invalid start time '10:3p' @TIME@
100p EST 2 6:15a PST|2||legwise2: invalid start time '100p' @TIME@
:30p EST 2 6:15a PST|2||legwise2: invalid start time ':30p' @TIME@
'' EST 2 6:15a PST|2||legwise2: invalid start time '' @TIME@
'10 :30p' EST 2 6:15a PST|2||legwise2: invalid start time '10 :30p' @TIME@
10:30p XYZ 2 6:15a PST|2||legwise2: start zone 'XYZ' refused: Bad Input @ZONE@
10:30p 5 2 6:15a PST|2||legwise2: start zone '5' refused: Bad Input @ZONE@
10:30p Est 2 6:15a PST|2||legwise2: start zone 'Est' refused: Bad Input @ZONE@
10:30p EST 2.5 6:15a PST|2||legwise2: invalid ending day '2.5' @DAY@
10:30p EST 1.5 6:15p PST|2||legwise2: invalid ending day '1.5' @DAY@
10:30p EST 0 6:15a PST|2||legwise2: invalid ending day '0' @DAY@
10:30p EST -1 6:15a PST|2||legwise2: invalid ending day '-1' @DAY@
10:30p EST +2 6:15a PST|2||legwise2: invalid ending day '+2' @DAY@
10:30p EST 1e2 6:15a PST|2||legwise2: invalid ending day '1e2' @DAY@
10:30p EST .5 6:15a PST|2||legwise2: invalid ending day '.5' @DAY@
10:30p EST 366 6:15a PST|2||legwise2: invalid ending day '366' @DAY@
10:30p EST 400 6:15a PST|2||legwise2: invalid ending day '400' @DAY@
10:30p EST 0001000 6:15a PST|2||legwise2: invalid ending day '0001000' @DAY@
10:30p EST two 6:15a PST|2||legwise2: invalid ending day 'two' @DAY@
10:30p EST '1 2' 6:15a PST|2||legwise2: invalid ending day '1 2' @DAY@
10:30p EST '' 6:15a PST|2||legwise2: invalid ending day '' @DAY@
10:30p EST 1e39 6:15a PST|2||legwise2: invalid ending day '1e39' @DAY@
10:30p EST 2 14:15a PST|2||legwise2: end time '14:15a' refused: hour greater than 12
10:30p EST 2 6:15a est,|2||legwise2: end zone 'est,' refused: Redo from start @ZONE@
10:30p EST 2 6:15a XYZ|2||legwise2: end zone 'XYZ' refused: Bad Input @ZONE@
10:30p EST 2 6:15a -13|2||legwise2: end zone '-13' refused: Bad Input @ZONE@
10:30p EST 2 6:15a -09|2||legwise2: end zone '-09' refused: Bad Input @ZONE@
--results 10:30p EST 2 6:15a XYZ|2||legwise2: end zone 'XYZ' refused: Bad Input @ZONE@
10:30p|2||legwise2: missing start zone after '10:30p'
10:30p EST 2 6:15a|2||legwise2: missing end zone after '6:15a'
10:30p EST 2 6:15a PST x|2||legwise2: extra operand 'x' (five are asked: start time, start zone, ending day, end time, end zone)
10:30p EST 2 6:15a PST a b|2||legwise2: extra operand 'a' (five are asked: start time, start zone, ending day, end time, end zone)
10:30p X EST 2 6:15a PST|2||legwise2: extra operand 'PST' (five are asked: start time, start zone, ending day, end time, end zone)
10:30p EST 2 6:15a PST -x|2||legwise2: invalid option -- 'x'
10:30p -3x 2 6:15a PST|2||legwise2: invalid option -- '3'
10:30p EST 2 6:15a PST --bogus|2||legwise2: unrecognized option '--bogus'
10:30p $'\e]0;TITLE\a' 2 6:15a PST|2||legwise2: invalid start zone $'\e]0;TITLE\a' @ZONE@
10:30p $'\xc2\x9b2J' 2 6:15a PST|2||legwise2: start zone $'\xc2\x9b2J' refused: Bad Input @ZONE@
10:30p $'\x9b2J' 2 6:15a PST|2||legwise2: start zone $'\x9b2J' refused: Bad Input @ZONE@
10:30p $'caf\xc3\xa9' 2 6:15a PST|2||legwise2: start zone 'café' refused: Bad Input @ZONE@
10:30p "it's" 2 6:15a PST|2||legwise2: start zone $'it\'s' refused: Bad Input @ZONE@
10:30p 'a\b' 2 6:15a PST|2||legwise2: start zone 'a\b' refused: Bad Input @ZONE@
$'\e[2J10:30p' EST 2 6:15a PST|2||legwise2: invalid start time $'\e[2J10:30p' @TIME@
10:30p EST $'2\r' 6:15a PST|2||legwise2: invalid ending day $'2\r' @DAY@
10:30p EST 2 6:15a PST $'\e[31m'|2||legwise2: extra operand $'\e[31m' (five are asked: start time, start zone, ending day, end time, end zone)
$'--\e]0;T\a'|2||legwise2: unrecognized option $'--\e]0;T\a'
$'-\x9b'|2||legwise2: invalid option -- $'\x9b'
$'--help=\e'|2||legwise2: option '--help' doesn't allow an argument
TABLE
)
# Where the locale is plain ASCII, no byte from 128 up stands as itself.
LC_ALL=C "$prog" 10:30p $'caf\xc3\xa9' 2 6:15a PST 2> "$work/err"
[ "$(head -1 "$work/err")" = "legwise2: start zone \$'caf\\xc3\\xa9' refused: Bad Input $zone_takes" ] ||
  fail "C locale: stderr '$(head -1 "$work/err")'"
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
# Answers from a key file reach stderr quoted: a C1 control (UTF-8 and the
# bare byte) and a byte of no character in $'...' form, a printable
# character of the locale as itself.
printf '10\n30\np\n\xc2\x9b2J\n10\n30\np\n\x9b2J\n10\n30\np\ncaf\xc3\xa9\xff\n%s\nn\n' \
  "$(printf '%s' "$flight" | tr '/' '\n')" > "$work/crafted.keys"
LC_ALL=C.UTF-8 "$prog" --results < "$work/crafted.keys" > /dev/null 2> "$work/err"
cat > "$work/want" <<'EOF'
legwise2: line 4: zone $'\xc2\x9b2J' refused: Bad Input; the form starts afresh
legwise2: line 8: zone $'\x9b2J' refused: Bad Input; the form starts afresh
legwise2: line 12: zone $'café\xff' refused: Bad Input; the form starts afresh
EOF
diff "$work/want" "$work/err" > /dev/null || fail "crafted key file: stderr '$(cat -v "$work/err")'"

# --plain says why an answer is asked again in the words that --results
# gives on stderr, each before the question comes again; and no more
# refusals than those (the screen's own are said as the screen shows them).
printf '13\n10\n75\n30\nam\np\nEST\n400\n2\n6\n15\na\nPST\nyes\nn\n' > "$work/again.keys"
"$prog" --results < "$work/again.keys" 2>&1 > /dev/null | sed 's/^legwise2: line [0-9]*: //' > "$work/want"
"$prog" --plain < "$work/again.keys" > "$work/out"
grep ' refused: ' "$work/out" | diff "$work/want" - > /dev/null ||
  fail "--plain's reasons: $(grep ' refused: ' "$work/out")"
grep -A1 -xF "hour '13' refused: greater than 12; asked again" "$work/out" | tail -1 |
  grep -qxF "Start time, Hour? 10" || fail "--plain: the reason is not just before the question"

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

# The bash completion, as bash calls it: the line up to the cursor, and
# what it offers (sorted); a time is one word whatever COMP_WORDBREAKS has.
completion="$here/../../packaging/bash-completion/legwise2"
while IFS='|' read -r line want; do
  got=$(bash -c '. "$1"; COMP_LINE=$2; COMP_POINT=${#2}; COMP_WORDS=(); COMP_CWORD=0
                 _legwise2; printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$completion" "$line")
  # shellcheck disable=SC2086
  want=$(printf '%s\n' $want | sort | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "completion of [$line]: '$got', wanted '$want'"
done <<'TABLE'
legwise2 --r|--results
legwise2 --|--results --plain --help --version
legwise2 10:30p E|EDT EST
legwise2 10:30p e|edt est
legwise2 10:30p +1|+1 +10 +11 +12
legwise2 10:30p -1|-1 -10 -11 -12
legwise2 --results 10:30p H|HST
legwise2 10:30p EST 2 6:15a P|PDT PST
legwise2 10:30p -3 2 6:15a --plain p|pdt pst
legwise2 10:30p EST -|--results --plain --help --version
legwise2 -- 10:30p -1|-1 -10 -11 -12
legwise2 -- 10:30p EST --|
legwise2 10:30p EST 2 6:15a PST |
legwise2 10:30p EST 2 |
TABLE
[ "$(bash -c '. "$1"; complete -p legwise2' _ "$completion")" = "complete -F _legwise2 legwise2" ] ||
  fail "the completion is not bound to legwise2"

# The README's screen as text is the program's last screen, all 25 rows.
readme="$here/../../README.md"
sed -n '/^`legwise2 < keys > screen.txt` writes/,/^## /p' "$readme" | sed '1,/^```$/d' | sed '/^```$/,$d' > "$work/readme-screen"
diff "$here/road.txt" "$work/readme-screen" > /dev/null || fail "the README's screen is not the last screen"
# The README, --help and the man page say the same of what a user must
# know to write a command line: which way a signed zone points, the time
# forms, the days, that options may follow and be shortened.
"$prog" --help > "$work/help"
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$here/../../docs/legwise2.1" 2> /dev/null | sed 's/‐//g' > "$work/man"
tr -s ' \n' ' ' < "$readme" > "$work/readme"
tr -s ' \n' ' ' < "$work/help" > "$work/help1"
tr -s ' \n' ' ' < "$work/man" > "$work/man1"
for phrase in "five hours behind Greenwich" "-05:00" "at UTC+5" "22:30" "10p" "365" \
              "may be shortened to any unique prefix" "after the operands" "not later than the start"; do
  for doc in readme help1 man1; do
    grep -qF -- "$phrase" "$work/$doc" || fail "$doc does not say '$phrase'"
  done
done

# The web preset configures with no warning: no variable it sets goes
# unused (where emscripten is there to configure it).
if [ -e /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake ]; then
  (cd "$here/../.." && NODE_PATH=/usr/share/nodejs cmake --preset web -B "$work/web" > "$work/web.log" 2>&1) ||
    fail "the web preset does not configure: $(cat "$work/web.log")"
  grep -qi "warning" "$work/web.log" && fail "the web preset warns: $(grep -i -A3 warning "$work/web.log")"
fi

# Without options, the program is as it always was.
printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' | "$prog" | diff - "$here/road.txt" > /dev/null ||
  fail "the screen mode changed"
[ "$failed" = 0 ] && echo "cli: ok"
exit "$failed"
