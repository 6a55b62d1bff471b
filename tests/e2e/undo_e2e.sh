#!/usr/bin/env bash
# End-to-end: Ctrl-Z and Ctrl-Y in the real tarvex binary in a tmux pane. A line that F1 cut is back after
# Ctrl-Z and gone again after Ctrl-Y; typed letters are taken back; with nothing left to undo the bell rings.
# Usage: undo_e2e.sh path/to/tarvex
set -uo pipefail

binary=$(realpath "$1")
work=$(mktemp -d)
socket="tarvex-undo-$$"
source "$(dirname "$0")/lib.sh"

printf 'LEFMG= 1\r\nRITMG= 78\r\nSMODE= 3\r\n' > "$work/VARN.CFG"
printf 'Dear friend,\nthe second line\n' > "$work/letter.txt"
touch "$work/bells"

tm -f /dev/null new-session -d -s e2e -x 80 -y 24 \
  "cd '$work' && TERM=xterm-256color VARN='$work/' VARN_LPT1='$work/LPT1.PRN' HOME='$work' '$binary' letter.txt; sleep 30"
tm set-hook -g alert-bell "run-shell 'echo bell >> $work/bells'"
wait_for "Press any key to continue"
tm send-keys -t e2e Space
wait_for "Dear friend,"

tm send-keys -t e2e End
tm send-keys -t e2e -l 'abc'
wait_for "Dear friend,abc"

# F1 at the start of the line cuts it all; Ctrl-Z gives it back, Ctrl-Y cuts it again.
tm send-keys -t e2e Home F1
wait_gone "Dear friend,abc" || fail "F1 did not cut the line"
tm send-keys -t e2e C-z
wait_for "Dear friend,abc"
tm send-keys -t e2e C-y
wait_gone "Dear friend,abc" || fail "Ctrl-Y did not cut the line again"

# Back past the cut and the typing: the file's text, and the bell for the undo with nothing to take back.
tm send-keys -t e2e C-z C-z
wait_gone "Dear friend,abc" || fail "the typed letters were not taken back"
wait_for "Dear friend,"
wait_for "the second line"
[ -s "$work/bells" ] && fail "the bell rang before there was nothing to undo"
tm send-keys -t e2e C-z
for _ in $(seq 1 40); do
  [ -s "$work/bells" ] && break
  sleep 0.05
done
[ -s "$work/bells" ] || fail "an undo with nothing to take back did not ring the bell"
wait_for "Dear friend,"

finish "undo_e2e: all checks passed"
