#!/bin/sh
# The terminal host compiles as plain POSIX: every file of src/terminal but
# linux.cpp with _POSIX_C_SOURCE and without _GNU_SOURCE (clang with
# libc++, whose headers need no GNU extensions), and linux.cpp's portable
# fallbacks the same way.
set -e
cd "$(dirname "$0")/.."
flags="-std=c++20 -stdlib=libc++ -U_GNU_SOURCE -D_POSIX_C_SOURCE=200809L -Iinclude -Isrc/terminal
       -fsyntax-only -Wall -Wextra -Wpedantic -Werror"
for f in src/terminal/*.cpp; do
  case $f in
    */linux.cpp) extra=-DLEGWISE_PORTABLE ;;
    *) extra= ;;
  esac
  # shellcheck disable=SC2086
  clang++ $flags $extra "$f"
done
echo "posix: clean"
