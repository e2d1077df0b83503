#!/bin/sh
# The web page as it stood at a given commit, built into build-web-base/
# (once; again only when the commit asked for changes), for make bench to
# measure the page's start against: its files end up in
# build-web-base/src/build-web.
#   usage: scripts/web_base.sh COMMIT
set -e
cd "$(dirname "$0")/.."
rev=$1
dir=build-web-base
if [ -f "$dir/commit" ] && [ "$(cat "$dir/commit")" = "$rev" ] &&
   [ -f "$dir/src/build-web/legwise2.js" ]; then
  exit 0
fi
rm -rf "$dir"
mkdir -p "$dir/src"
git archive "$rev" | tar -x -C "$dir/src"
(cd "$dir/src" && NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null &&
   NODE_PATH=/usr/share/nodejs cmake --build --preset web >/dev/null)
echo "$rev" > "$dir/commit"
