#!/bin/sh
# Checks for the Debian packages the build and the tests need. When one is
# missing it names them, and installs them itself when run as root with
# apt-get at hand.
set -e
packages="g++ cmake ninja-build make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev libvterm-dev tmux clang libclang-rt-14-dev clang-tidy clang-format valgrind dpkg-dev python3 dateutils time"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "legwise2: missing Debian packages:$missing" >&2
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "legwise2: installing them with apt-get" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  # shellcheck disable=SC2086
  apt-get install -y -qq $missing >&2
else
  echo "legwise2: install them with: sudo apt-get install$missing" >&2
  exit 1
fi
