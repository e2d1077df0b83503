#!/bin/sh
# Batch performance: 20,000 cycles typed from one file, stdout not a
# terminal, as one run, timed against dateutils' ddiff computing 20,000
# intervals in the same run; peak memory for 1 and for 20,000 cycles.
set -e
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
random.seed(2026)
zones = ['EST', 'pst', 'HST', '+3', '-5', 'cdt', '0', '+12', '-12', 'MST', 'ADT', '+9']
def cycle():
    h1, m1, h2, m2 = (random.randint(1, 12), random.randint(0, 59),
                      random.randint(1, 12), random.randint(0, 59))
    return '%d\n%d\n%s\n%s\n%d\n%d\n%d\n%s\n%s\n' % (
        h1, m1, random.choice('ap'), random.choice(zones), random.randint(2, 3),
        h2, m2, random.choice('ap'), random.choice(zones))
with open(work + '/many.txt', 'w') as f:
    f.write('y\n'.join(cycle() for _ in range(20000)) + 'n\n')
with open(work + '/one.txt', 'w') as f:
    f.write(cycle() + 'n\n')
with open(work + '/dates.txt', 'w') as f:
    for _ in range(20000):
        f.write('2026-01-%02dT%02d:%02d:00\n' % (random.randint(2, 28), random.randint(0, 23),
                                                random.randint(0, 59)))
PY
best() {  # best wall time of 5 runs, in ms, of: command < input
  input=$1; shift
  python3 - "$input" "$@" <<'PY'
import subprocess, sys, time
best = 1e9
for _ in range(5):
    with open(sys.argv[1], 'rb') as f:
        t = time.perf_counter()
        subprocess.run(sys.argv[2:], stdin=f, stdout=subprocess.DEVNULL, check=False)
        best = min(best, time.perf_counter() - t)
print('%.1f' % (best * 1000))
PY
}
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
ours=$(best "$work/many.txt" ./build/legwise2)
theirs=$(best "$work/dates.txt" dateutils.ddiff -f '%d %H %M' 2026-01-01T22:30:00)
zoned=$(best "$work/dates.txt" dateutils.ddiff --from-zone=America/New_York -f '%d %H %M' 2026-01-01T22:30:00)
one=$(peak ./build/legwise2 < "$work/one.txt")
many=$(peak ./build/legwise2 < "$work/many.txt")
echo "20,000 cycles from a file:      $ours ms"
echo "ddiff, 20,000 intervals:        $theirs ms"
python3 -c "print('ratio:                          %.2fx' % ($ours / $theirs))"
echo "ddiff with --from-zone:         $zoned ms"
python3 -c "print('ratio to that:                  %.2fx' % ($ours / $zoned))"
echo "peak memory, 1 cycle:           $one KiB"
echo "peak memory, 20,000 cycles:     $many KiB"
