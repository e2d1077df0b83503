# The tmux pane the end-to-end scripts drive, sourced by them: they set
# scenario, work and sock first. WAIT_STEPS (of 50 ms, default 200) bounds
# each wait, for programs that start slowly (Wine).
fail() { echo "FAIL [$scenario]: $*"; [ -f "$work/pane" ] && cat "$work/pane"; exit 1; }

tm() { tmux -L "$sock" -f /dev/null "$@"; }
# A fresh tmux server for the next start. kill-server returns before the old
# server has gone, and a session started at once could reach it dying
# ("server exited unexpectedly"), so the next one gets a socket of its own.
servers=0
newServer() {
  tm kill-server 2>/dev/null
  servers=$((servers + 1))
  sock="lw2-$scenario-$$-$servers"
}
# Starts the program in a fresh 80x25 pane, recording the terminal modes
# before and after it and its exit status.
start() {
  cat > "$work/run.sh" <<RUN
stty -g > "$work/before"
echo \$\$ > "$work/pid"
$1
echo \$? > "$work/status"
stty -g > "$work/after"
echo MARK
sleep 60
RUN
  tm new-session -d -s t -x "${2:-80}" -y "${3:-25}" "env TERM=${TERM_FOR_TEST:-xterm-256color} bash $work/run.sh"
}
capture() { tm capture-pane -t t -p "$@" > "$work/pane"; }
# Waits until the pane shows the text (a fixed string).
waitFor() {
  for _ in $(seq 1 "${WAIT_STEPS:-200}"); do
    capture
    grep -qF -- "$1" "$work/pane" && return 0
    sleep 0.05
  done
  fail "timed out waiting for: $1"
}
waitExit() {
  for _ in $(seq 1 "${WAIT_STEPS:-200}"); do
    [ -s "$work/after" ] && return 0
    sleep 0.05
  done
  fail "program did not end"
}
