# Shared by the end-to-end scripts: a private tmux server, a pane named e2e, checks that count failures.
# The sourcing script sets `socket` and `work` first; `finish` ends it with the summary and the status.

failures=0
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

tm() { tmux -L "$socket" "$@"; }
# A session that lasts the whole script: killing the last session ends the server, and a session started
# while that server is still going away fails ("server exited unexpectedly").
tm -f /dev/null new-session -d -s keep -x 80 -y 25 "sleep 100000"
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

# Waits (up to 5 s) until the pane no longer shows the text; false when it is still there.
wait_gone() {
  for _ in $(seq 1 100); do
    pane | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  return 1
}

# After the program in the pane ended (the pane then writes DIR/stty-after under another name and renames it,
# so that it is never read half written): the terminal modes are those of DIR/stty-before and the pane is off
# the alternate screen. False, with a failure, when the program has not ended within 5 s.
expect_terminal_restored() {
  local dir=$1 what=$2
  for _ in $(seq 1 100); do
    [ -f "$dir/stty-after" ] && break
    sleep 0.05
  done
  if [ ! -f "$dir/stty-after" ]; then
    fail "$what: the program did not end"
    return 1
  fi
  diff -q "$dir/stty-before" "$dir/stty-after" >/dev/null ||
    fail "$what: terminal modes not restored: $(diff "$dir/stty-before" "$dir/stty-after" | tr '\n' ' ')"
  [ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "$what: still on the alternate screen"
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
