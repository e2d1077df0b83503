#!/usr/bin/env bash
# Key files as people make them, through all three modes (the last screen,
# --results, --plain): each file of the table gives, in each mode, the
# stdout, stderr and status of its plain twin (LF line ends, ASCII or UTF-8,
# a line end after the last line), and the three modes find the same
# durations. Then what only some files do: a file that ends in the middle
# of the form is told on stderr alike in every mode, with its line and the
# waiting question; a long line keeps what the form takes, in bounded
# memory.
#   usage: key_files.sh PROGRAM
set -u
prog=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
modes=("" --results --plain)

road='10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n'
# Refused answers of every kind, then two flights, one beyond a day.
refusals='13\n10\n75\n30\nx\np\nXYZ\n10\n30\np\nEST\n2\n6\n15\na\nPST\ny\n11\n0\np\n-3\n3\n1\n5\na\n+9\nn\n'
# A zone typed with a character beyond ASCII: refused, and told as typed.
accent='10\n30\np\nEST\n2\n6\n15\na\nP\xc3\x89T\n10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n'
# The flight with a 300-character hour line (blanks after the number: the
# line keeps its first 255 characters, and they are still 10).
long="10$(printf '%300s' '')\\n30\\np\\nEST\\n2\\n6\\n15\\na\\nPST\\nn\\n"

# name | twin | how the file is made from the twin's bytes (a filter)
while IFS='|' read -r name twin filter; do
  printf "${!twin}" > "$work/$name.twin"
  eval "$filter" < "$work/$name.twin" > "$work/$name.keys"
done <<'TABLE'
crlf|road|sed 's/$/\r/'
cr|road|tr '\n' '\r'
bom|road|{ printf '\xef\xbb\xbf'; cat; }
bom-crlf|refusals|{ printf '\xef\xbb\xbf'; sed 's/$/\r/'; }
utf16le-crlf|refusals|{ printf '\xff\xfe'; sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; }
utf16be|road|{ printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE; }
utf16le-accent|accent|{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; }
no-last-end|road|head -c -1
no-last-end-crlf|refusals|sed 's/$/\r/' | head -c -2
utf16-no-last-end|road|{ printf '\xff\xfe'; head -c -1 | iconv -f UTF-8 -t UTF-16LE; }
control-bytes|refusals|sed 's/^1/\x01\x031/; s/^p$/p\x07\x00/; s/^EST$/E\x1aST/'
ctrl-c-first|road|{ printf '\x03'; cat; }
long-line|long|cat
TABLE

for keys in "$work"/*.keys; do
  name=$(basename "$keys" .keys)
  for mode in "${modes[@]}"; do
    label="$name ${mode:-screen}"
    # shellcheck disable=SC2086
    "$prog" $mode < "$work/$name.twin" > "$work/twin.out" 2> "$work/twin.err"; tst=$?
    # shellcheck disable=SC2086
    "$prog" $mode < "$keys" > "$work/out" 2> "$work/err"; st=$?
    [ "$st" = "$tst" ] || fail "$label: status $st, its twin's $tst"
    cmp -s "$work/twin.out" "$work/out" || { fail "$label: stdout differs from its twin's"; diff "$work/twin.out" "$work/out" | head -6; }
    cmp -s "$work/twin.err" "$work/err" || fail "$label: stderr '$(head -2 "$work/err")', its twin's '$(head -2 "$work/twin.err")'"
    case $mode in
      --results) cut -f5,6 "$work/out" | sed 1d | tr '\t' ' ' > "$work/durations.$mode" ;;
      *) sed -nE 's/^ *([0-9]+) hours +([0-9]+) +minutes.*/\1 \2/p' "$work/out" > "$work/durations.$mode" ;;
    esac
  done
  # The screen shows the last duration only; the other two every one.
  [ -s "$work/durations.--results" ] || fail "$name: no result"
  cmp -s "$work/durations.--results" "$work/durations.--plain" ||
    fail "$name: --results found '$(tr '\n' ' ' < "$work/durations.--results")', --plain '$(tr '\n' ' ' < "$work/durations.--plain")'"
  [ "$(cat "$work/durations.")" = "$(tail -1 "$work/durations.--results")" ] ||
    fail "$name: the last screen shows '$(cat "$work/durations.")'"
done

# Keys that end in the middle of the form: status 1 and one line on stderr
# in every mode, naming the line the keys would have gone on and the
# question that was waiting; a last line with no line end still counts.
for keys in '10\n30\n' '10\n30' '10\r\n30\r\np\r\nEST\r\n2\r\n6\r\n15\r\na\r\nPST\r\n'; do
  printf "$keys" > "$work/early.keys"
  lines=$(printf "$keys" | tr "\r" "\n" | grep -c .)
  case $lines in
    2) question="Start time, a/p?" ;;
    *) question="Again?" ;;
  esac
  want="legwise2: line $((lines + 1)): Input past end of file at \"$question\""
  for mode in "${modes[@]}"; do
    # shellcheck disable=SC2086
    "$prog" $mode < "$work/early.keys" > "$work/out" 2> "$work/err"; st=$?
    [ "$st" = 1 ] || fail "'$keys' ${mode:-screen}: status $st"
    [ "$(cat "$work/err")" = "$want" ] || fail "'$keys' ${mode:-screen}: stderr '$(cat "$work/err")', wanted '$want'"
  done
done

# A line of ten million characters: each mode keeps the form's 255 of it
# and refuses it as a number, in a few megabytes (not the whole line):
# 12 MB of address space, where the program starts in that (a sanitizer's
# build does not).
{ head -c 10000000 /dev/zero | tr '\0' 1; printf '\n'; } > "$work/huge.keys"
limit=unlimited
(ulimit -v 12000; "$prog" --version > /dev/null 2>&1) && limit=12000
for mode in "${modes[@]}"; do
  # shellcheck disable=SC2086
  (ulimit -v "$limit"; "$prog" $mode < "$work/huge.keys" > "$work/out" 2>/dev/null); st=$?
  [ "$st" = 1 ] || fail "a 10 MB line ${mode:-screen}: status $st"
  grep -qF "Redo from start" "$work/out" || [ "$mode" = --results ] || fail "a 10 MB line ${mode:-screen}: not refused"
  if [ "$mode" = --plain ]; then
    grep -qxE 'Start time, Hour\? 1{255}' "$work/out" || fail "--plain: the long line is not written as its first 255 characters"
  fi
done

[ "$failed" = 0 ] && echo "key files: ok"
exit "$failed"
