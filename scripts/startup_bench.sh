#!/bin/sh
# Start-up: one whole run (start, one cycle from a file, exit) against one
# dateutils.ddiff call and /bin/true (linked dynamically, for scale: the
# program is one static file and may well start sooner), in loops of 100
# runs that take turns for 15 rounds; each command keeps its best loop, so
# a busy moment of the machine costs every command alike.
#   usage: startup_bench.sh [PROGRAM [OTHER_PROGRAM]]  (default build/legwise2;
#   the other, such as the package's, is timed beside it)
set -e
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' > "$work/one.txt"
python3 - "$work" "${1:-./build/legwise2}" "${2:-}" <<'PY'
import subprocess, sys, time
work, program, other = sys.argv[1:4]
commands = {'legwise2': program}
if other:
    commands[other] = other
commands.update({
    'ddiff': 'dateutils.ddiff 2026-01-01T22:30:00 2026-01-02T06:15:00',
    'true': '/bin/true',
})
best = {k: 1e9 for k in commands}
for _ in range(15):
    for name, command in commands.items():
        loop = 'for i in $(seq 100); do %s < %s/one.txt > /dev/null; done' % (command, work)
        t = time.perf_counter()
        subprocess.run(['sh', '-c', loop], check=True)
        best[name] = min(best[name], (time.perf_counter() - t) / 100)
for name in commands:
    print('%-30s  %.0f us' % ('one run of ' + name + ':', best[name] * 1e6))
print('%-30s  %.2fx' % ('ratio to ddiff:', best['legwise2'] / best['ddiff']))
if other:
    print('%-30s  %.2fx' % ('the other, to ddiff:', best[other] / best['ddiff']))
PY
