#!/bin/sh
# Benchmarks: the terminal on a pty, its bytes on the wire against ncurses
# and the cheapest painting found, then the batch run from a file.
set -e
cd "$(dirname "$0")/.."
echo "== terminal (pty, 80x25)"
./build/pty_bench ./build/legwise2
echo "== bytes on the wire (pty, 80x25): against ncurses and the cheapest painting"
./build/wire_bench ./build/legwise2
echo "== start-up"
scripts/startup_bench.sh
echo "== batch"
scripts/batch_bench.sh
echo "== web page (headless Chromium)"
node tests/web/web_test.mjs build-web build/legwise2 --bench | grep -vE '^ok '
node tests/web/a11y_test.mjs build-web --bench | grep -E '^(1,000|long link)'
node tests/web/offline_test.mjs build-web --bench | grep -E '^(first screen|kept)'
# The first screen against the page as it stood before its module was
# compiled as it loads, and a 1 MB link, both with the CPU slowed 4x.
scripts/web_base.sh 9584176
node tests/web/start_bench.mjs build-web-base/src/build-web build-web
echo "== Windows (mingw-w64, under Wine)"
scripts/windows_bench.sh
echo "== pieces (Google Benchmark)"
./build/micro_bench --benchmark_min_time=0.2 2>&1 | grep -E '^(format|read|whole)'

