#!/bin/sh
# Start-up: one whole run (start, one cycle from a file, exit) against one
# dateutils.ddiff call, /bin/true (linked dynamically) and a static program
# that does nothing (built here; the least any static program costs, the
# goal being within 1.1x of it), in loops of 100 runs that take turns for
# 15 rounds; each command keeps its best loop, so a busy moment of the
# machine costs every command alike.
#   usage: startup_bench.sh [PROGRAM [OTHER_PROGRAM]]  (default build/legwise2;
#   the other, such as the package's, is timed beside it)
set -e
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' > "$work/one.txt"
nothing=""
printf 'int main(void) { return 0; }\n' > "$work/nothing.c"
if ${CC:-cc} -O2 -static -o "$work/nothing" "$work/nothing.c" 2>/dev/null; then nothing="$work/nothing"; fi
python3 - "$work" "${1:-./build/legwise2}" "${2:-}" "$nothing" <<'PY'
import subprocess, sys, time
work, program, other, nothing = sys.argv[1:5]
commands = {'legwise2': program}
if other:
    commands[other] = other
commands.update({
    'ddiff': 'dateutils.ddiff 2026-01-01T22:30:00 2026-01-02T06:15:00',
    'true': '/bin/true',
})
if nothing:
    commands['a static program that does nothing'] = nothing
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
if nothing:
    print('%-30s  %.2fx (goal 1.1x)' % ('ratio to doing nothing:',
                                        best['legwise2'] / best['a static program that does nothing']))
if other:
    print('%-30s  %.2fx' % ('the other, to ddiff:', best[other] / best['ddiff']))
PY
