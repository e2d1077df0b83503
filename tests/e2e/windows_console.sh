#!/usr/bin/env bash
# The Windows program in Wine's console, in an 80x25 tmux pane: the road
# typed key by key leaves the screen the Unix program leaves (light green
# on blue), the editing keys act, Ctrl+C breaks, and the terminal's modes
# are as they were at the end.
#   usage: windows_console.sh EXE SCENARIO   (WINEPREFIX set)
set -u
exe=$(realpath "$1")
scenario=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
sock="lw2w-$scenario-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
WAIT_STEPS=300
# shellcheck source=tests/e2e/pane.sh
. "$here/pane.sh"
start "env WINEPREFIX=\"$WINEPREFIX\" WINEDEBUG=-all /usr/lib/wine/wine64 \"$exe\""
# Wine's console takes a key's bytes best one key at a time, and reads Home
# as ESC [ H (tmux sends ESC [ 1 ~).
keys() {
  for k in "$@"; do
    if [ "$k" = Home ]; then tm send-keys -t t -H 1b 5b 48; else tm send-keys -t t "$k"; fi
    sleep 0.1
  done
}
ends() {
  waitExit
  [ "$(cat "$work/status")" = "$1" ] || fail "status $(cat "$work/status"), wanted $1"
  cmp -s "$work/before" "$work/after" || fail "the terminal's modes differ after the run"
}
waitFor "usable zone entries"
case "$scenario" in
  road)
    keys 1 0 Enter 3 0 Enter p Enter E S T Enter 2 Enter 6 Enter 1 5 Enter a Enter P S T Enter
    waitFor "Again ?"
    sleep 0.3
    capture
    diff <(sed 's/ *$//' "$work/pane" | head -24) <(head -24 "$here/road.txt" | sed 's/Again ? n$/Again ?/') \
      || fail "screen differs from the Unix program's"
    capture -e
    head -1 "$work/pane" | grep -qE $'\e\\[[0-9;]*(92|1;32)' || fail "not bright green"
    head -1 "$work/pane" | grep -qE $'\e\\[[0-9;]*44' || fail "not on blue"
    keys n Enter
    ends 0
    ;;
  editing)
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
    ends 0
    ;;
  *) fail "unknown scenario" ;;
esac
echo "ok [$scenario]"
