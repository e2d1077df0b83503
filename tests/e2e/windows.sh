#!/usr/bin/env bash
# The Windows program under Wine against the Unix program: every key file
# of the tests, through a redirected stdin, gives the same stdout and
# stderr (byte for byte: LF line ends on both, the same last screen, the
# same --results stream, the same refusals and early end) and the same
# exit status, key files with byte order marks, UTF-16 and no last line
# end among them; and the options behave alike. The zip, where given, holds the exe stripped
# and with its version resource, the licence and a README of its own with
# Windows' line ends.
#   usage: windows.sh EXE UNIX_PROGRAM [ZIP]
set -u
exe=$1
unix=$2
zip=${3:+$(realpath "$3")}
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$unix" ] || { echo "SKIPPED: no Unix program at $unix (make build)"; exit 77; }
wine=/usr/lib/wine/wine64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' > "$work/road.keys"
printf '10\r\n30\r\np\r\nEST\r\n2\r\n6\r\n15\r\na\r\nPST\r\nn\r\n' > "$work/crlf.keys"
printf '10\n30\n' > "$work/early.keys"
printf '10\n30\np\nEST\n2\n6\n15\na\nP\xc3\x89T\n10\n30\np\nEST\n2\n6\n15\na\nPST\nn' > "$work/accent.keys"
# Key files with byte order marks: UTF-8 (passed over) and UTF-16 (read as
# its UTF-8 twin); with no line end after the last line.
for eol in road crlf accent; do
  { printf '\xef\xbb\xbf'; cat "$work/$eol.keys"; } > "$work/utf8-$eol.keys"
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/$eol.keys"; } > "$work/utf16le-$eol.keys"
  { printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE "$work/$eol.keys"; } > "$work/utf16be-$eol.keys"
  head -c -1 "$work/$eol.keys" > "$work/nolast-$eol.keys"
done
for keys in "$work"/*.keys "$here"/results/*.keys "$here"/plain/*.keys; do
  for mode in "" --results --plain; do
    # shellcheck disable=SC2086
    "$unix" $mode < "$keys" > "$work/unix.out" 2> "$work/unix.err"; ust=$?
    # shellcheck disable=SC2086
    timeout 60 "$wine" "$exe" $mode < "$keys" > "$work/win.out" 2> "$work/win.err"; wst=$?
    name="$(basename "$keys") ${mode:-screen}"
    [ "$ust" = "$wst" ] || fail "$name: status $wst, the Unix program's $ust; stderr: $(head -3 "$work/win.err")"
    cmp -s "$work/unix.out" "$work/win.out" || { fail "$name: stdout differs"; diff "$work/unix.out" "$work/win.out" | head -5; }
    cmp -s "$work/unix.err" "$work/win.err" || { fail "$name: stderr differs"; diff "$work/unix.err" "$work/win.err" | cat -A | head -5; }
  done
done
for args in --help --version --bogus "-x" "extra" "22:30 EST 2 06:15 PST" "10p -3 2 6a PST --results" \
            "10:30p EST 1 6:15a PST" "10:30p EST 2.5 6:15a PST" "10:30p XYZ 2 6:15a PST"; do
  # shellcheck disable=SC2086
  "$unix" $args < /dev/null > "$work/unix.out" 2> "$work/unix.err"; ust=$?
  # shellcheck disable=SC2086
  timeout 60 "$wine" "$exe" $args < /dev/null > "$work/win.out" 2> "$work/win.err"; wst=$?
  [ "$ust" = "$wst" ] || fail "'$args': status $wst, the Unix program's $ust"
  cmp -s "$work/unix.out" "$work/win.out" || fail "'$args': stdout differs"
  cmp -s "$work/unix.err" "$work/win.err" || fail "'$args': stderr differs: $(head -1 "$work/win.err" | cat -A)"
done
# A standard input that cannot be read (closed; Wine's handle for it fails
# every read) is told on stderr, status 1, and nothing goes to stdout.
for mode in "" --results --plain; do
  # shellcheck disable=SC2086
  timeout 60 "$wine" "$exe" $mode <&- > "$work/win.out" 2> "$work/win.err"; wst=$?
  [ "$wst" = 1 ] || fail "stdin closed ${mode:-screen}: status $wst"
  [ -s "$work/win.out" ] && fail "stdin closed ${mode:-screen}: stdout written"
  grep -qx 'legwise2: standard input: .*' "$work/win.err" || fail "stdin closed ${mode:-screen}: stderr $(cat "$work/win.err")"
done
# /? and -? are the help wherever they stand, as Windows programs give it: --help's text, status 0.
"$unix" --help > "$work/unix.out"
for args in "/?" "-?" "--results /?" "10:30p EST 2 6:15a PST -?"; do
  # shellcheck disable=SC2086 # the arguments are words
  timeout 60 "$wine" "$exe" $args < /dev/null > "$work/win.out" 2> "$work/win.err"; wst=$?
  [ "$wst" = 0 ] || fail "'$args': status $wst"
  cmp -s "$work/unix.out" "$work/win.out" || fail "'$args': not the help"
  [ -s "$work/win.err" ] && fail "'$args': stderr $(cat "$work/win.err")"
done
if [ -n "$zip" ]; then
  mkdir "$work/zip"
  (cd "$work/zip" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
  # One folder, named with the version, as README.txt says: unzip the folder.
  version=$("$unix" --version | head -1 | grep -oE '[0-9]+\.[0-9]+\.[0-9]+')
  folder="$work/zip/legwise2-$version"
  [ "$(cd "$work/zip" && ls)" = "legwise2-$version" ] || fail "the zip holds: $(ls "$work/zip" | tr '\n' ' ')"
  [ "$(cd "$folder" && ls | tr '\n' ' ')" = "LICENSE.txt README.txt legwise2.exe " ] \
    || fail "the zip's folder holds: $(ls "$folder" | tr '\n' ' ')"
  x86_64-w64-mingw32-objdump -h "$folder/legwise2.exe" | grep -qE ' \.debug_' && fail "the zip's exe carries debug information"
  x86_64-w64-mingw32-objdump -t "$folder/legwise2.exe" | grep -q 'no symbols' || fail "the zip's exe keeps its symbols"
  # The application manifest: the Windows versions, UTF-8 as the code page.
  for text in supportedOS activeCodePage asInvoker; do
    grep -qaF "$text" "$folder/legwise2.exe" || fail "the exe's manifest lacks $text"
  done
  lic="$folder/LICENSE.txt"
  [ "$(grep -c $'\r$' "$lic")" = "$(wc -l < "$lic")" ] || fail "the licence's lines do not all end in CR LF"
  tr -d '\r' < "$lic" | cmp -s - "$here/../../LICENSE" || fail "LICENSE.txt is not the licence"
  # The version resource's strings are UTF-16.
  for value in ProductName "LegWise 2" ProductVersion "$version" LegalCopyright FileDescription; do
    python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
      "$folder/legwise2.exe" "$value" || fail "the exe's version resource lacks $value"
  done
  readme="$folder/README.txt"
  [ "$(grep -c $'\r$' "$readme")" = "$(wc -l < "$readme")" ] || fail "the README's lines do not all end in CR LF"
  for text in "legwise2.exe < keys.txt" "Get-Content keys.txt | .\\legwise2.exe" "%ERRORLEVEL%" '$LASTEXITCODE' \
              ".\\legwise2.exe 10:30p EST 2 6:15a PST" "legwise2.exe /?" "PowerShell 7" "UTF-16" "Ctrl+Break" \
              "closing the" "LF alone" "no line" "legwise2-$version" "LICENSE.txt"; do
    grep -qF -- "$text" "$readme" || fail "the README does not tell: $text"
  done
  grep -qiE 'Ctrl\+Z|SIGPIPE|141|\.png|\.gif' "$readme" && fail "the README promises what the Windows build does not do"
fi
[ "$failed" = 0 ] && echo "windows: ok"
exit "$failed"
