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
# The same runs one by one in turn, 300 rounds, each run's time divided by
# that of the static program doing nothing in the same round: less moved
# by the machine than the best loops.
if [ -n "$nothing" ]; then
  python3 - "$work" "${1:-./build/legwise2}" "$nothing" <<'PY'
import os, statistics, sys, time
work, program, nothing = sys.argv[1:4]
devnull = os.open(os.devnull, os.O_WRONLY)
def run(path):
    keys = os.open(work + '/one.txt', os.O_RDONLY)
    t = time.perf_counter()
    pid = os.posix_spawn(path, [path], os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, keys, 0), (os.POSIX_SPAWN_DUP2, devnull, 1)])
    os.waitpid(pid, 0)
    t = time.perf_counter() - t
    os.close(keys)
    return t
ratios = []
for _ in range(300):
    ratios.append(run(program) / run(nothing))
print('%-30s  %.2fx (goal 1.1x)' % ('in turn, to doing nothing:', statistics.median(ratios)))
PY
fi
# The program's code a run maps, 64 KiB at a time: the windows one run
# touches (its instructions stepped, scripts/code_steps.c), of all there are.
if ${CC:-cc} -O2 -o "$work/code_steps" scripts/code_steps.c 2>/dev/null \
  && "$work/code_steps" "$work/one.txt" "${1:-./build/legwise2}" > "$work/offsets" 2>/dev/null; then
  code=$(readelf -lW "${1:-./build/legwise2}" | awk '$1 == "LOAD" && / R E / {print $6}')
  python3 - "$work/offsets" "$code" <<'PY'
import sys
offsets = [int(line, 16) for line in open(sys.argv[1])]
windows = len({o >> 16 for o in offsets})
print('%-30s  %d of %d (%d pages)' % ('code windows one run touches:', windows,
                                      int(sys.argv[2], 16) // 65536 + 1, len({o >> 12 for o in offsets})))
PY
fi
