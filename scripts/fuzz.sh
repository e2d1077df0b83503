#!/bin/sh
# Runs every fuzz target for FUZZ_SECONDS (default 60), all at once, each from
# its seed corpus in fuzz/corpus (new finds go to build-fuzz/corpus, not the
# repository). Fails when any target finds a crash, a leak or a hang.
set -u
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
status=0
pids=""
for t in key_decoder items line_editor program; do
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/artifacts/$t"
  # The whole program must also meet lines far past 255 characters.
  maxlen=""
  [ "$t" = program ] && maxlen="-max_len=131072"
  # shellcheck disable=SC2086
  ./build-fuzz/fuzz_$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 $maxlen \
    -artifact_prefix="build-fuzz/artifacts/$t/" "build-fuzz/corpus/$t" "fuzz/corpus/$t" \
    > "build-fuzz/$t.log" 2>&1 &
  pids="$pids $!"
done
for p in $pids; do wait "$p" || status=1; done
for t in key_decoder items line_editor program; do
  printf '%-12s %s\n' "$t" "$(grep -E '^#[0-9]+.*(DONE|pulse)' "build-fuzz/$t.log" | tail -1)"
done
[ "$status" = 0 ] || { echo "fuzzing found a fault; see build-fuzz/*.log and build-fuzz/artifacts"; tail -30 build-fuzz/*.log; }
exit "$status"
