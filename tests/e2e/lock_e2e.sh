#!/usr/bin/env bash
# End-to-end: two real tarvex programs on one file, each in a tmux pane of its own. The second is told that the
# first has the file open and may decline; one that opens it anyway is asked before its save replaces what the
# first saved. The lock goes with the program: at Quit and at an ending signal; a lock left by a killed program
# is taken over without a word.
# Usage: lock_e2e.sh path/to/tarvex
set -uo pipefail

binary=$(realpath "$1")
work=$(mktemp -d)
socket="tarvex-lock-$$"
source "$(dirname "$0")/lib.sh"

doc="$work/docs"
mkdir -p "$doc"
printf 'LEFMG= 1\r\nRITMG= 78\r\n' > "$work/VARN.CFG"
printf 'Dear Sir,\r\n' > "$doc/LETTER.TXT"
lock="$doc/.LETTER.TXT.tvlock"
me="$(id -un)@$(hostname)"

# The pane of a session, its pid, and waits on its screen (up to 5 s).
screen_of() { tm capture-pane -p -t "$1"; }
pid_in() { pgrep -P "$(tm display -p -t "$1" '#{pane_pid}')" -f "$binary" | head -1; }
shows() {
  for _ in $(seq 1 100); do
    screen_of "$1" | grep -qF -- "$2" && return 0
    sleep 0.05
  done
  fail "$1 never showed: $2"
  screen_of "$1" | sed 's/^/    | /'
  return 1
}
# Waits (up to 5 s) until the program in the session has ended.
ended() {
  for _ in $(seq 1 100); do
    [ -f "$work/ended-$1" ] && return 0
    sleep 0.05
  done
  fail "$1 did not end"
  screen_of "$1" | sed 's/^/    | /'
  return 1
}
# start SESSION: tarvex on LETTER.TXT, past the banner.
start() {
  rm -f "$work/ended-$1"
  tm kill-session -t "$1" 2>/dev/null
  local run="TERM=xterm-256color VARN='$work/' VARN_LPT1='$work/LPT1.PRN' HOME='$work' '$binary' LETTER.TXT"
  tm -f /dev/null new-session -d -s "$1" -x 80 -y 25 \
    "cd '$doc' && $run 2>/dev/null; touch '$work/ended-$1'; sleep 30"
  shows "$1" "Press any key to continue" || return 1
  tm send-keys -t "$1" Space
}
lock_is() {
  [ "$(cat "$lock" 2>/dev/null)" = "$1" ] || fail "$2: the lock holds '$(cat "$lock" 2>/dev/null)', not '$1'"
}

# A opens the letter: its lock beside it.
start a
shows a "Dear Sir,"
a_pid=$(pid_in a)
lock_is "$me $a_pid" "A open"

# B is told; N: nothing loaded, and B's end leaves A's lock.
start b
shows b "Being edited by $me (pid $a_pid). Open anyway? Y/N"
tm send-keys -t b n
sleep 0.3
screen_of b | grep -qF "Dear Sir," && fail "B declined, yet the letter was loaded"
tm send-keys -t b Escape
sleep 0.2
tm send-keys -t b Q n
ended b
lock_is "$me $a_pid" "B declined and ended"

# B again, Y: the letter opens. A saves, then B's save asks; N keeps A's text on disk.
start b
shows b "Open anyway? Y/N"
tm send-keys -t b y
shows b "Dear Sir,"
tm send-keys -t a End
tm send-keys -t a -l " from A"
shows a "Dear Sir, from A"
tm send-keys -t a Escape
sleep 0.2
tm send-keys -t a O F S Enter
for _ in $(seq 1 100); do grep -q "from A" "$doc/LETTER.TXT" && break; sleep 0.05; done
grep -q "from A" "$doc/LETTER.TXT" || fail "A's save did not reach the file"
tm send-keys -t b End
tm send-keys -t b -l " from B"
shows b "Dear Sir, from B"
tm send-keys -t b Escape
sleep 0.2
tm send-keys -t b O F S Enter
shows b "File on disk has changed. Overwrite? Y/N"
tm send-keys -t b n
sleep 0.3
cmp -s "$doc/LETTER.TXT" <(printf 'Dear Sir, from A\r\n') || fail "B's declined save replaced A's text"
# The quit dialogue's save asks too, and N there does not end B.
tm send-keys -t b Escape
sleep 0.2
tm send-keys -t b Escape
sleep 0.2
tm send-keys -t b Q y Enter
shows b "File on disk has changed. Overwrite? Y/N"
tm send-keys -t b n
sleep 0.3
[ -f "$work/ended-b" ] && fail "N to the question ended B"
cmp -s "$doc/LETTER.TXT" <(printf 'Dear Sir, from A\r\n') || fail "B's quit replaced A's text"
tm send-keys -t b Q n  # the main menu is back
ended b
lock_is "$me $a_pid" "B, which opened it anyway, ended"

# A quits: no lock is left.
tm send-keys -t a Escape
sleep 0.2
tm send-keys -t a Q n
ended a
[ -e "$lock" ] && fail "A quit and left its lock"

# An ending signal removes the lock too (after the recovery file).
start a
shows a "Dear Sir,"
[ -e "$lock" ] || fail "A open again: no lock"
kill -TERM "$(pid_in a)"
ended a
[ -e "$lock" ] && fail "SIGTERM left the lock"

# So does the loss of the terminal.
start a
shows a "Dear Sir,"
tm kill-session -t a
for _ in $(seq 1 100); do [ -e "$lock" ] || break; sleep 0.05; done
[ -e "$lock" ] && fail "the terminal closed and the lock stayed"

# A killed program leaves its lock; the next one takes it over without a question.
start a
shows a "Dear Sir,"
kill -KILL "$(pid_in a)"
ended a
[ -e "$lock" ] || fail "no lock left by the killed program"
start b
shows b "Dear Sir,"
screen_of b | grep -qF "Open anyway" && fail "a stale lock gave a question"
lock_is "$me $(pid_in b)" "B took over the stale lock"
tm send-keys -t b Escape
sleep 0.2
tm send-keys -t b Q n
ended b
[ -e "$lock" ] && fail "B quit and left its lock"

finish "lock end-to-end checks passed"
