#!/bin/sh
# Batch performance: 20,000 cycles typed from one file, stdout not a
# terminal, as one run (the last screen, and the results stream), timed
# against dateutils' ddiff computing 20,000 intervals in the same run; peak
# memory for 1 and for 20,000 cycles.
set -e
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
random.seed(2026)
zones = {'EST': 5, 'pst': 8, 'HST': 10, '+3': 3, '-5': -5, 'cdt': 5, '0': 0, '+12': 12,
         '-12': -12, 'MST': 7, 'ADT': 3, '+9': 9}
def minutes(h, m, p, zone):
    return ((h % 12 + (12 if p == 'p' else 0)) + zones[zone]) * 60 + m
def cycle():
    # Every cycle ends later than it starts, so none is rejected and the
    # answers stay in step: day 2, or day 3, which is always late enough.
    h1, m1, h2, m2 = (random.randint(1, 12), random.randint(0, 59),
                      random.randint(1, 12), random.randint(0, 59))
    p1, p2 = random.choice('ap'), random.choice('ap')
    z1, z2 = random.choice(list(zones)), random.choice(list(zones))
    day = 2 if minutes(h2, m2, p2, z2) + 1440 > minutes(h1, m1, p1, z1) else 3
    return '%d\n%d\n%s\n%s\n%d\n%d\n%d\n%s\n%s\n' % (h1, m1, p1, z1, day, h2, m2, p2, z2)
with open(work + '/many.txt', 'w') as f:
    f.write('y\n'.join(cycle() for _ in range(20000)) + 'n\n')
with open(work + '/one.txt', 'w') as f:
    f.write(cycle() + 'n\n')
with open(work + '/dates.txt', 'w') as f:
    for _ in range(20000):
        f.write('2026-01-%02dT%02d:%02d:00\n' % (random.randint(2, 28), random.randint(0, 23),
                                                random.randint(0, 59)))
PY
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
./build/legwise2 < "$work/many.txt" > "$work/screen.txt" || { echo "the batch run failed"; exit 1; }
grep -q "Again ? n" "$work/screen.txt" || { echo "the batch run did not end at the Again prompt"; exit 1; }
# The four commands take turns, 25 rounds, and each keeps its best wall
# time: a busy moment of the machine then costs every command alike.
set -- $(python3 - "$work" <<'PYTHON'
import subprocess, sys, time
work = sys.argv[1]
runs = [(work + '/many.txt', ['./build/legwise2']),
        (work + '/many.txt', ['./build/legwise2', '--results']),
        (work + '/dates.txt', ['dateutils.ddiff', '-f', '%d %H %M', '2026-01-01T22:30:00']),
        (work + '/dates.txt', ['dateutils.ddiff', '--from-zone=America/New_York', '-f', '%d %H %M',
                               '2026-01-01T22:30:00'])]
best = [1e9] * len(runs)
for _ in range(25):
    for k, (source, command) in enumerate(runs):
        with open(source, 'rb') as f:
            t = time.perf_counter()
            subprocess.run(command, stdin=f, stdout=subprocess.DEVNULL, check=False)
            best[k] = min(best[k], time.perf_counter() - t)
print(' '.join('%.1f' % (b * 1000) for b in best))
PYTHON
)
ours=$1 results=$2 theirs=$3 zoned=$4
one=$(peak ./build/legwise2 < "$work/one.txt")
many=$(peak ./build/legwise2 < "$work/many.txt")
echo "20,000 cycles from a file:      $ours ms"
echo "ddiff, 20,000 intervals:        $theirs ms"
python3 -c "print('ratio:                          %.2fx' % ($ours / $theirs))"
echo "the same with --results:        $results ms"
python3 -c "print('ratio to ddiff:                 %.2fx (goal 1.0x)' % ($results / $theirs))"
echo "ddiff with --from-zone:         $zoned ms"
python3 -c "print('ratio to that:                  %.2fx' % ($ours / $zoned))"
echo "peak memory, 1 cycle:           $one KiB"
echo "peak memory, 20,000 cycles:     $many KiB"
# One over-long line from a file: its first 255 characters are kept and the
# rest refused key by key, so ten times the line should cost ten times.
head -c 1000000 /dev/zero | tr '\0' 1 > "$work/line1m.txt"
head -c 10000000 /dev/zero | tr '\0' 1 > "$work/line10m.txt"
set -- $(python3 - "$work" <<'PYTHON'
import subprocess, sys, time
work = sys.argv[1]
best = []
for name in ('line1m.txt', 'line10m.txt'):
    b = 1e9
    for _ in range(5):
        with open(work + '/' + name, 'rb') as f:
            t = time.perf_counter()
            subprocess.run(['./build/legwise2'], stdin=f, stdout=subprocess.DEVNULL, check=False)
            b = min(b, time.perf_counter() - t)
    best.append(b * 1000)
print('%.1f %.1f' % tuple(best))
PYTHON
)
echo "a 1 MB line from a file:        $1 ms"
echo "a 10 MB line from a file:       $2 ms"
python3 -c "print('ratio 10 MB / 1 MB:             %.1fx' % ($2 / $1))"
