# Shared by the end-to-end scripts: a private tmux server, a pane named e2e, checks that count failures.
# The sourcing script sets `socket` and `work` first; `finish` ends it with the summary and the status.

failures=0
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

tm() { tmux -L "$socket" "$@"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pane() { tm capture-pane -p -t e2e "$@"; }
row() { pane | sed -n "${1}p"; }

# Waits (up to 5 s) until the pane shows the text.
wait_for() {
  local text=$1
  for _ in $(seq 1 100); do
    pane | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  fail "the screen never showed: $text"
  pane | sed 's/^/    | /'
  return 1
}

# The pid of the program under test ($binary) in the pane; never another copy running on the machine.
program_pid() { pgrep -P "$(tm display -p -t e2e '#{pane_pid}')" -f "$binary" | head -1; }

# Prints the summary and exits 1 when a check failed.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures end-to-end check(s) failed"
    exit 1
  fi
  echo "$1"
}
