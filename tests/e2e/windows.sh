#!/usr/bin/env bash
# The Windows program under Wine against the Unix program: every key file
# of the tests, through a redirected stdin, gives the same stdout (byte for
# byte: LF line ends, the same last screen, the same --results stream) and
# the same exit status, key files with byte order marks among them; and
# the options behave alike.
#   usage: windows.sh EXE UNIX_PROGRAM
set -u
exe=$1
unix=$2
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
# Key files with byte order marks: UTF-8 (passed over) and UTF-16 (refused).
for eol in road crlf; do
  { printf '\xef\xbb\xbf'; cat "$work/$eol.keys"; } > "$work/utf8-$eol.keys"
  { printf '\xff\xfe'; iconv -f ASCII -t UTF-16LE "$work/$eol.keys"; } > "$work/utf16le-$eol.keys"
  { printf '\xfe\xff'; iconv -f ASCII -t UTF-16BE "$work/$eol.keys"; } > "$work/utf16be-$eol.keys"
done
for keys in "$work"/*.keys "$here"/results/*.keys "$here"/plain/*.keys; do
  for mode in "" --results --plain; do
    # shellcheck disable=SC2086
    "$unix" $mode < "$keys" > "$work/unix.out" 2>/dev/null; ust=$?
    # shellcheck disable=SC2086
    timeout 60 "$wine" "$exe" $mode < "$keys" > "$work/win.out" 2>/dev/null; wst=$?
    name="$(basename "$keys") ${mode:-screen}"
    [ "$ust" = "$wst" ] || fail "$name: status $wst, the Unix program's $ust"
    cmp -s "$work/unix.out" "$work/win.out" || { fail "$name: stdout differs"; diff "$work/unix.out" "$work/win.out" | head -5; }
  done
done
for args in --help --version --bogus "-x" "extra"; do
  # shellcheck disable=SC2086
  "$unix" $args < /dev/null > "$work/unix.out" 2> "$work/unix.err"; ust=$?
  # shellcheck disable=SC2086
  timeout 60 "$wine" "$exe" $args < /dev/null > "$work/win.out" 2> "$work/win.err"; wst=$?
  [ "$ust" = "$wst" ] || fail "'$args': status $wst, the Unix program's $ust"
  cmp -s "$work/unix.out" "$work/win.out" || fail "'$args': stdout differs"
  [ "$(head -1 "$work/unix.err")" = "$(head -1 "$work/win.err" | tr -d '\r')" ] || fail "'$args': stderr differs: $(head -1 "$work/win.err")"
done
[ "$failed" = 0 ] && echo "windows: ok"
exit "$failed"
