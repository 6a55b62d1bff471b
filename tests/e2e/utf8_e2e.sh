#!/usr/bin/env bash
# End-to-end: the real tarvex binary in a tmux pane with a UTF-8 document. Its letters show as they are, a
# typed letter joins them, a character code page 437 lacks rings the bell and is not typed, Save text writes
# UTF-8 with the file's LF ends, the printer gets the code page's bytes, and a UTF-8 file with a character
# that has no place is not loaded: the document stays.
# Usage: utf8_e2e.sh path/to/tarvex
set -uo pipefail

binary=$(realpath "$1")
work=$(mktemp -d)
socket="tarvex-utf8-$$"
source "$(dirname "$0")/lib.sh"

printf 'LEFMG= 1\r\nRITMG= 78\r\nSMODE= 3\r\n' > "$work/VARN.CFG"
printf 'Caf\xc3\xa9 cr\xc3\xa8me\n\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\n' > "$work/caf.txt"
printf 'Price: 5 \xe2\x82\xac\n' > "$work/euro.txt"
touch "$work/bells"

# ESC alone, past the delay that would make it Alt with the next key.
esc() { tm send-keys -t e2e Escape; sleep 0.15; }
# The main menu, open.
main_menu() { esc; wait_for "║ Varn    ║"; }

tm -f /dev/null new-session -d -s e2e -x 80 -y 24 \
  "cd '$work' && TERM=xterm-256color VARN='$work/' VARN_LPT1='$work/LPT1.PRN' HOME='$work' '$binary' caf.txt; sleep 30"
tm set-hook -g alert-bell "run-shell 'echo bell >> $work/bells'"
wait_for "Press any key to continue"
tm send-keys -t e2e Space
wait_for "Café crème"
wait_for "╔═╗"
wait_for "Read as UTF-8, LF"

# ü is typed; € rings the bell and is not.
tm send-keys -t e2e End
tm send-keys -t e2e -l ' ü€x'
wait_for "Café crème üx"
for _ in $(seq 1 40); do
  [ -s "$work/bells" ] && break
  sleep 0.05
done
[ -s "$work/bells" ] || fail "typing € did not ring the bell"

# Save text over its own file: UTF-8, LF.
main_menu
tm send-keys -t e2e o f s
wait_for "Save Text"
tm send-keys -t e2e Enter
printf 'Caf\xc3\xa9 cr\xc3\xa8me \xc3\xbcx\n\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\n' > "$work/expected"
for _ in $(seq 1 100); do
  cmp -s "$work/caf.txt" "$work/expected" && break
  sleep 0.05
done
cmp -s "$work/caf.txt" "$work/expected" || fail "Save text wrote $(od -An -c "$work/caf.txt" | tr -s ' \n' ' ')"

# Print: the code page's bytes.
main_menu
tm send-keys -t e2e o p p
for _ in $(seq 1 100); do
  grep -qaF "$(printf 'Caf\x82 cr\x8ame \x81x\r')" "$work/LPT1.PRN" 2>/dev/null && break
  sleep 0.05
done
grep -qaF "$(printf 'Caf\x82 cr\x8ame \x81x\r')" "$work/LPT1.PRN" 2>/dev/null ||
  fail "the printer did not get the code page's bytes: $(od -An -c "$work/LPT1.PRN" 2>/dev/null | tr -s ' \n' ' ')"
esc  # the Print menu
esc  # Options, and with it the main menu
wait_gone "║ Varn    ║" || fail "the menus did not close"

# A file with the euro sign: refused, the document stays.
main_menu
tm send-keys -t e2e o f l
wait_for "Load Text"
for _ in $(seq 1 12); do tm send-keys -t e2e BSpace; done
tm send-keys -t e2e -l euro.txt
tm send-keys -t e2e Enter
wait_for "Not loaded: line 1, column 10: U+20AC is not in code page 437"
esc
wait_gone "Not loaded" || fail "the box did not close"
wait_for "Café crème üx"

finish "utf8_e2e: all checks passed"
