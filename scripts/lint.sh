#!/bin/sh
# Static checks: every C++ file formatted by .clang-format, clang-tidy clean
# on the program's sources but the web and Windows hosts, which the native build
# does not compile (warnings are errors, see .clang-tidy); then the terminal
# host compiled as plain POSIX (scripts/posix_check.sh).
set -e
cd "$(dirname "$0")/.."
# shellcheck disable=SC2046
clang-format --dry-run -Werror $(git ls-files '*.cpp' '*.hpp')
# The build's compile commands without GCC's profile options, which clang
# does not know.
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
sed -E 's/ -fprofile-[^ "]*//g; s/ -Wno-(missing-profile|coverage-mismatch)//g' \
  build/compile_commands.json > "$db/compile_commands.json"
# shellcheck disable=SC2046
if ! out=$(clang-tidy -p "$db" --quiet $(git ls-files 'src/*.cpp' ':!src/web/*' ':!src/windows/*') 2>&1); then
  echo "$out" | grep -vE '^[0-9]+ warnings generated'
  exit 1
fi
scripts/run_order.sh --check
echo "lint: clean"
scripts/posix_check.sh
