#!/bin/sh
# Runs a scripted cycle and renders its final screen, from the program's own
# screen model, to docs/screen.svg (shown in the README).
set -e
cd "$(dirname "$0")/.."
cmake --build --preset default --target legwise2-svg >/dev/null
printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' | ./build/legwise2-svg > docs/screen.svg
echo "wrote docs/screen.svg"
