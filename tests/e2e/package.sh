#!/usr/bin/env bash
# The Debian package and make-install layout: build the package with CPack,
# unpack it into a scratch folder, check its files and run the installed
# program headless on a whole cycle; the man page must render cleanly.
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/*.deb) || fail "no .deb"
dpkg-deb --info "$deb" | grep -q "Package: legwise2" || fail "package name"
dpkg-deb -x "$deb" "$work/root" || fail "unpack"
for f in usr/bin/legwise2 usr/share/man/man1/legwise2.1.gz usr/share/doc/legwise2/README.md \
         usr/share/doc/legwise2/copyright usr/share/doc/legwise2/changelog.gz \
         usr/share/bash-completion/completions/legwise2; do
  [ -e "$work/root/$f" ] || fail "missing $f"
done
printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' | "$work/root/usr/bin/legwise2" > "$work/out" || fail "installed program failed"
diff "$work/out" "$here/road.txt" || fail "installed program's screen differs"

DESTDIR="$work/dest" cmake --install "$build" --prefix /opt/lw > /dev/null || fail "cmake --install"
[ -x "$work/dest/opt/lw/bin/legwise2" ] || fail "DESTDIR and prefix not honoured"
[ -f "$work/dest/opt/lw/share/bash-completion/completions/legwise2" ] || fail "no bash completion installed"
# The completion is read, not run: no #! and not executable, as lintian asks.
completion="$work/root/usr/share/bash-completion/completions/legwise2"
head -c 2 "$completion" | grep -q '#!' && fail "the completion has a #! line"
[ "$(stat -c %a "$completion")" = 644 ] || fail "the completion's mode is $(stat -c %a "$completion")"
# install-strip's program has no symbols; uninstall leaves nothing of ours,
# and nothing that was there before.
DESTDIR="$work/strip" cmake --install "$build" --prefix /opt/lw --strip > /dev/null || fail "--strip"
file "$work/strip/opt/lw/bin/legwise2" | grep -q "not stripped" && fail "install-strip kept symbols"
mkdir -p "$work/dest/opt/lw/share/doc/other" && touch "$work/dest/opt/lw/share/doc/other/keep"
DESTDIR="$work/dest" sh "$here/../../scripts/uninstall.sh" "$build" /opt/lw || fail "uninstall"
left=$(cd "$work/dest" && find . -type f -o -type d -name legwise2)
[ "$left" = "./opt/lw/share/doc/other/keep" ] || fail "uninstall left: $left"

grep -q "^License: Expat" "$work/root/usr/share/doc/legwise2/copyright" || fail "copyright names no licence"
zcat "$work/root/usr/share/doc/legwise2/changelog.gz" | head -1 | grep -q "^legwise2 (" || fail "changelog"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/legwise2.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page warnings: $warnings"
echo "package: ok"
