#!/bin/sh
# Batch performance: 20,000 cycles typed from one file, stdout not a
# terminal, as one run (the last screen, and the results stream), for the
# program as make builds it (build/legwise2) and, where make bench has
# built it, the same guided by the profile (build-profiled/legwise2);
# against dateutils' ddiff computing 20,000 intervals and wc -l reading the
# same key file (the least any reader of it can cost), in the same run;
# the instructions each takes (callgrind, where valgrind is there); peak
# memory for 1 and for 20,000 cycles.
#   usage: batch_bench.sh [PROGRAM [PROFILED_PROGRAM]]
set -e
cd "$(dirname "$0")/.."
plain=${1:-./build/legwise2}
profiled=${2:-./build-profiled/legwise2}
[ -x "$profiled" ] || profiled=""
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
for program in $plain $profiled; do
  "$program" < "$work/many.txt" > "$work/screen.txt" || { echo "the batch run failed"; exit 1; }
  grep -q "Again ? n" "$work/screen.txt" || { echo "the batch run did not end at the Again prompt"; exit 1; }
done
# The commands take turns, 25 rounds: each program's time is divided by
# ddiff's and by wc -l's of the same round, and the median of those ratios
# is its figure, so that a busy moment of the machine costs every command
# alike; the best time of each is shown beside it.
python3 - "$work" "$plain" "$profiled" <<'PYTHON'
import statistics, subprocess, sys, time
work, plain, profiled = sys.argv[1:4]
many, dates = work + '/many.txt', work + '/dates.txt'
ddiff = ['dateutils.ddiff', '-f', '%d %H %M', '2026-01-01T22:30:00']
runs = [('ddiff, 20,000 intervals', dates, ddiff),
        ('ddiff with --from-zone', dates, ddiff[:1] + ['--from-zone=America/New_York'] + ddiff[1:]),
        ('wc -l, the same key file', many, ['wc', '-l'])]
builds = [('make', plain)] + ([('profiled', profiled)] if profiled else [])
for name, program in builds:
    runs.append(('%s: the screen' % name, many, [program]))
    runs.append(('%s: --results' % name, many, [program, '--results']))
times = [[] for _ in runs]
for _ in range(25):
    for k, (_, source, command) in enumerate(runs):
        with open(source, 'rb') as f:
            t = time.perf_counter()
            subprocess.run(command, stdin=f, stdout=subprocess.DEVNULL, check=False)
            times[k].append(time.perf_counter() - t)
def ratio(k, to):
    return statistics.median(a / b for a, b in zip(times[k], times[to]))
print('%-34s %8s %9s %9s' % ('20,000 cycles (intervals) from a file', 'best', 'to ddiff', 'to wc -l'))
for k, (label, _, _) in enumerate(runs):
    print('%-34s %5.2f ms %8.2fx %8.2fx' % (label, min(times[k]) * 1000, ratio(k, 0), ratio(k, 2)))
print('goals for make\'s program: --results at most 0.8x ddiff and 3x wc -l; the screen within 2x ddiff')
PYTHON
# Instructions, counted by callgrind: the same runs, one each.
if command -v valgrind >/dev/null 2>&1; then
  count() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p' |
      awk '{ printf "%.1f M", $1 / 1e6 }'
  }
  echo "instructions (callgrind):"
  echo "  ddiff: $(count dateutils.ddiff -f '%d %H %M' 2026-01-01T22:30:00 < "$work/dates.txt")," \
    "wc -l: $(count wc -l < "$work/many.txt")"
  for program in $plain $profiled; do
    echo "  $program: the screen $(count "$program" < "$work/many.txt")," \
      "--results $(count "$program" --results < "$work/many.txt") (goal for make's: 30 M)"
  done
else
  echo "instructions: valgrind is not installed"
fi
for program in $plain $profiled; do
  echo "peak memory, 1 and 20,000 cycles, $program: $(peak "$program" < "$work/one.txt") KiB" \
    "and $(peak "$program" < "$work/many.txt") KiB; with --results" \
    "$(peak "$program" --results < "$work/one.txt") KiB and" \
    "$(peak "$program" --results < "$work/many.txt") KiB"
done
# One over-long line from a file: its first 255 characters are kept and the
# rest refused key by key, so ten times the line should cost ten times.
head -c 1000000 /dev/zero | tr '\0' 1 > "$work/line1m.txt"
head -c 10000000 /dev/zero | tr '\0' 1 > "$work/line10m.txt"
set -- $(python3 - "$work" "$plain" <<'PYTHON'
import subprocess, sys, time
work, program = sys.argv[1:3]
best = []
for name in ('line1m.txt', 'line10m.txt'):
    b = 1e9
    for _ in range(5):
        with open(work + '/' + name, 'rb') as f:
            t = time.perf_counter()
            subprocess.run([program], stdin=f, stdout=subprocess.DEVNULL, check=False)
            b = min(b, time.perf_counter() - t)
    best.append(b * 1000)
print('%.1f %.1f' % tuple(best))
PYTHON
)
echo "a 1 MB line from a file:        $1 ms"
echo "a 10 MB line from a file:       $2 ms"
python3 -c "print('ratio 10 MB / 1 MB:             %.1fx' % ($2 / $1))"
