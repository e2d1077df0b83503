#!/bin/sh
# Checks for the Debian packages that one make target needs, each target
# only its own: scripts/prereqs.sh TARGET, where TARGET is build (also run
# and install), test, clang (make test-clang), bench, fuzz, lint, package,
# web or windows. When one is missing it
# names them, and installs them itself when run as root with apt-get at hand.
# scripts/prereqs.sh --list TARGET only prints the packages (the README's
# table is checked against it).
set -e
list=false
if [ "${1:-}" = --list ]; then list=true; shift; fi
build="g++ cmake ninja-build make pkg-config python3"
case "${1:-build}" in
  build) packages="$build" ;;
  test) packages="$build libgtest-dev libgmock-dev libvterm-dev tmux valgrind dpkg-dev man-db locales emscripten chromium ncurses-bin ncurses-term libncurses-dev nodejs npm" ;;
  clang) packages="$build clang libc++-dev libc++abi-dev googletest libvterm-dev tmux" ;;
  bench) packages="$build libbenchmark-dev libncurses-dev libvterm-dev dateutils time emscripten chromium g++-mingw-w64-x86-64-posix wine wine64" ;;
  fuzz) packages="$build clang libclang-rt-14-dev" ;;
  lint) packages="$build clang-tidy clang-format clang libc++-dev libc++abi-dev" ;;
  package) packages="$build dpkg-dev lintian" ;;
  web) packages="cmake ninja-build make python3 emscripten" ;;
  windows) packages="cmake ninja-build make g++-mingw-w64-x86-64-posix googletest wine wine64" ;;
  *) echo "prereqs.sh: unknown target '$1'" >&2; exit 2 ;;
esac
if $list; then echo "$packages"; exit 0; fi
# What the installed packages provide besides themselves (a nodejs that
# brings its own npm provides npm, and conflicts with Debian's).
provided=$(dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null | sed -n 's/^install ok installed|//p' |
  tr ',' '\n' | sed 's/ *(.*//; s/^ *//' | sort -u)
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" && continue
  printf '%s\n' "$provided" | grep -qx -- "$p" || missing="$missing $p"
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
