#!/usr/bin/env bash
# The README's table of Debian packages names, for every make target,
# exactly the packages scripts/prereqs.sh installs for it.
#   usage: readme_prereqs.sh SOURCE_DIR
set -u
root=$1
failed=0
rows=$(grep -E '^\| `make ' "$root/README.md")
for target in build test clang bench fuzz lint package web windows; do
  name=$target
  [ "$target" = build ] && name=run
  [ "$target" = clang ] && name=test-clang
  row=$(grep -E "^\| ([^|]*, )?\`make $name\`" <<< "$rows")
  [ -n "$row" ] || { echo "FAIL: no README row for make $name"; failed=1; continue; }
  listed=$(cut -d'|' -f3 <<< "$row" | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^$' | sort)
  wanted=$("$root/scripts/prereqs.sh" --list "$target" | tr ' ' '\n' | grep -v '^$' | sort)
  if [ "$listed" != "$wanted" ]; then
    echo "FAIL: make $name: the README lists"
    diff <(echo "$listed") <(echo "$wanted")
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "readme prereqs: ok"
exit "$failed"
