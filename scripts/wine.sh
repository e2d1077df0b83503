#!/bin/sh
# Wine for the Windows tests: a prefix of the build tree's own, made once,
# and a persistent server with one warm-up command, so that no test pays
# for Wine's start or meets its services holding output pipes open.
#   usage: wine.sh start|stop PREFIX
set -e
prefix=$2
export WINEPREFIX="$prefix" WINEDEBUG=-all
loader=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=$(command -v wineserver || echo /usr/lib/wine/wineserver)
case "$1" in
  start)
    mkdir -p "$prefix"
    # The server first, persistent and in the background, its descriptors
    # closed, so that nothing of it holds a caller's pipes.
    setsid "$server" -p -f < /dev/null > /dev/null 2>&1 &
    sleep 0.5
    [ -d "$prefix/drive_c" ] || "$loader" wineboot -i < /dev/null > /dev/null 2>&1 || true
    "$loader" cmd /c exit < /dev/null > /dev/null 2>&1 || true
    ;;
  stop)
    "$server" -k 2>/dev/null || true
    ;;
  *) echo "usage: wine.sh start|stop PREFIX" >&2; exit 2 ;;
esac
