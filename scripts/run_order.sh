#!/bin/sh
# Writes cmake/run_order.ld: the code that short runs of build/legwise2
# execute, gathered at the start of the program's code. A run maps its code
# 64 KiB at a time (the kernel's fault-around), each window a page fault of
# some microseconds; spread over the whole file, a run from a file touches
# every window, gathered only a few. The runs are stepped one instruction
# at a time (scripts/code_steps.c) on the program as linked, and each
# instruction is found in the link map: its archive member (glibc's,
# libstdc++'s, the start files') or its function's own section (ours).
# Run it after changes to what a short run calls; a stale list is still
# correct, only less gathered. With --check (make lint) the list is made
# afresh beside the kept one, and the check fails where a section that one
# cycle runs is missing from the kept list.
#   usage: run_order.sh [--check]   (the default build made first)
set -e
cd "$(dirname "$0")/.."
check=""
[ "${1:-}" = --check ] && check=1
cmake --build --preset default --target legwise2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
${CC:-cc} -O2 -o "$work/code_steps" scripts/code_steps.c
# The program linked once more, as the build links it, with a map.
link=$(ninja -C build -t commands legwise2 | tail -1 | sed 's/^: && //; s/ && :$//')
(cd build && eval "$link -o '$work/legwise2' -Wl,-Map,'$work/map'")
# A cycle on the screen, the results stream and the plain lines, then a
# refused hour and two cycles.
printf '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n' > "$work/road.txt"
printf '13\n10\n30\np\nEST\n2\n6\n15\na\nPST\ny\n1\n0\na\n+3\n2\n12\n59\np\n-12\nn\n' > "$work/more.txt"
# Each run's new code follows the code of the runs before it, so that the
# commonest run, the first, spans the fewest windows.
runs="road.txt|road.txt --results|road.txt --plain|more.txt|more.txt --results"
# The check needs only the first.
[ -n "$check" ] && runs="road.txt"
n=0
echo "$runs" | tr '|' '\n' > "$work/runs"
while read -r keys arguments; do
  n=$((n + 1))
  # shellcheck disable=SC2086 # the arguments are words
  "$work/code_steps" "$work/$keys" "$work/legwise2" $arguments > "$work/offsets.$n"
done < "$work/runs"
out=cmake/run_order.ld
[ -n "$check" ] && out="$work/fresh.ld"
RUNS=$runs python3 - "$work/map" "$work"/offsets.* > "$out" <<'PY'
import bisect, os, re, sys
mapfile, runs = sys.argv[1], sys.argv[2:]
runs_named = ['first run by: ' + r.replace('road.txt', 'one cycle').replace('more.txt', 'a refusal, two cycles')
              for r in os.environ['RUNS'].split('|')]
# Input sections of the code's output sections: (start, size, name, file).
code_outputs = ('.text', '.text.run', '.fini')
sections, output, pending = [], None, None
for line in open(mapfile):
    m = re.match(r'^(\.\S+)\s+0x[0-9a-f]+\s+0x[0-9a-f]+', line)
    if m:
        output = m.group(1)
        continue
    m = re.match(r'^ (\.\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$', line)
    if m:
        name, start, size, path = m.group(1), int(m.group(2), 16), int(m.group(3), 16), m.group(4)
    else:
        m = re.match(r'^ (\.\S+)\s*$', line)
        if m:
            pending = m.group(1)
            continue
        m = re.match(r'^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$', line)
        if not (m and pending):
            pending = None
            continue
        name, start, size, path = pending, int(m.group(1), 16), int(m.group(2), 16), m.group(3)
    pending = None
    if output in code_outputs and size > 0:
        sections.append((start, size, name, path.strip()))
sections.sort()
starts = [s[0] for s in sections]
groups, placed = [], set()
for offsets in runs:
    group = set()
    for line in open(offsets):
        offset = int(line, 16)
        i = bisect.bisect_right(starts, offset) - 1
        if i < 0 or offset >= sections[i][0] + sections[i][1]:
            continue
        _, _, name, path = sections[i]
        if name == '.fini':
            continue  # moved whole, below
        member = re.search(r'([^/]+\.a)\(([^)]+)\)$', path)
        if member:
            group.add('*%s:%s(%s)' % (member.group(1), member.group(2), name))
        elif name.startswith('.text.'):
            group.add('*(%s)' % name)  # a function's own section
        else:
            group.add('*%s(%s)' % (path.split('/')[-1], name))
    groups.append(sorted(group - placed))
    placed |= group
print('/* The code short runs execute, gathered before the rest (written by')
print('   scripts/run_order.sh; patterns that match nothing do nothing). */')
print('SECTIONS\n{\n  .text.run :\n  {')
print('    /* _fini, run at every exit: its two halves together. */')
print('    *crti.o(.fini)\n    *crtn.o(.fini)')
for group, run in zip(groups, runs_named):
    print('    /* %s */' % run)
    for p in group:
        print('    ' + p)
print('  }\n}\nINSERT BEFORE .text;')
PY
if [ -n "$check" ]; then
  # The sections of the first run, one cycle, each named in the kept list.
  missing=$(sed -n '/first run by: one cycle/,/first run by:.*--results/p' "$out" | grep '^    \*' |
    while read -r section; do grep -qxF "    $section" cmake/run_order.ld || echo "$section"; done)
  if [ -n "$missing" ]; then
    echo "cmake/run_order.ld is stale: one cycle runs sections it does not gather:"
    echo "$missing" | sed 's/^/  /'
    echo "run scripts/run_order.sh to write it again"
    exit 1
  fi
  echo "cmake/run_order.ld: gathers every section that one cycle runs"
else
  echo "cmake/run_order.ld: $(grep -c '^    \*' cmake/run_order.ld) input sections"
fi
