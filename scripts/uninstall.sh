#!/bin/sh
# Takes away what make install put under DESTDIR and PREFIX. The files are
# those an install of this build to PREFIX writes, learnt by installing it
# into a scratch folder, so no earlier install's manifest is needed; of the
# folders, only the program's own (named legwise2) go, and only if empty.
#   usage: [DESTDIR=...] uninstall.sh BUILD_DIR PREFIX
set -eu
build=$1
prefix=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" > /dev/null
cd "$scratch"
find . -type f -o -type l | sed 's#^\.##' | while read -r f; do
  rm -f "${DESTDIR:-}$f"
done
find . -depth -type d -name legwise2 | sed 's#^\.##' | while read -r d; do
  rmdir "${DESTDIR:-}$d" 2> /dev/null || true
done
