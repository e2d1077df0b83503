#!/bin/sh
# The Windows program's figures: its size, and under Wine the time of the
# 20,000-cycle key file against the Unix program's (a ratio for scale, not a
# goal: Wine's console and start are not Windows').
set -e
cd "$(dirname "$0")/.."
exe=build-windows/legwise2.exe
[ -f "$exe" ] || { echo "no $exe (make windows)"; exit 0; }
work=$(mktemp -d)
prefix=$PWD/build-windows/wine
trap 'sh scripts/wine.sh stop "$prefix"; rm -rf "$work"' EXIT
sh scripts/wine.sh start "$prefix"
python3 - "$work" <<'PY'
import random, sys
random.seed(2026)
zones = ['EST', 'pst', 'HST', '+3', 'cdt', '0', 'MST', 'ADT', '+9']
def cycle():
    # Day 3 is always late enough, so no end is refused.
    return '%d\n%d\n%s\n%s\n3\n%d\n%d\n%s\n%s\n' % (
        random.randint(1, 12), random.randint(0, 59), random.choice('ap'), random.choice(zones),
        random.randint(1, 12), random.randint(0, 59), random.choice('ap'), random.choice(zones))
with open(sys.argv[1] + '/many.txt', 'w') as f:
    f.write('y\n'.join(cycle() for _ in range(20000)) + 'n\n')
PY
export WINEPREFIX="$prefix" WINEDEBUG=-all
set -- $(python3 - "$work" "$exe" <<'PY'
import subprocess, sys, time
work, exe = sys.argv[1:3]
runs = [['./build/legwise2'], ['/usr/lib/wine/wine64', exe]]
best = [1e9, 1e9]
for _ in range(5):
    for k, command in enumerate(runs):
        with open(work + '/many.txt', 'rb') as f:
            t = time.perf_counter()
            subprocess.run(command, stdin=f, stdout=subprocess.DEVNULL, check=False)
            best[k] = min(best[k], time.perf_counter() - t)
print('%.1f %.1f' % (best[0] * 1000, best[1] * 1000))
PY
)
echo "legwise2.exe:                   $(($(stat -c %s "$exe") / 1024)) KiB, static (imports: $(x86_64-w64-mingw32-objdump -p "$exe" | grep 'DLL Name' | awk '{print $3}' | tr '\n' ' '))"
echo "20,000 cycles, Unix:            $1 ms"
echo "the same under Wine:            $2 ms"
python3 -c "print('ratio:                          %.1fx (Wine, not Windows)' % ($2 / $1))"
