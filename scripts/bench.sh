#!/bin/sh
# Benchmarks: the terminal on a pty, then the batch run from a file.
set -e
cd "$(dirname "$0")/.."
echo "== terminal (pty, 80x25)"
./build/pty_bench ./build/legwise2
if [ -x scripts/batch_bench.sh ]; then
  echo "== batch"
  scripts/batch_bench.sh
fi
