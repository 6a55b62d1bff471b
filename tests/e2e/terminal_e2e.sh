#!/usr/bin/env bash
# End-to-end: the real tarvex binary in a tmux pane (TERM=xterm-256color). Proves the terminal backend:
# glyphs, colours, key decoding, the shell hand-over, the size notice, and the terminal restored on SIGTERM.
# Usage: terminal_e2e.sh path/to/tarvex
set -uo pipefail

binary=$(realpath "$1")
work=$(mktemp -d)
socket="tarvex-e2e-$$"
source "$(dirname "$0")/lib.sh"

printf 'LEFMG= 1\r\nRITMG= 78\r\nTBPOS= 010\r\n' > "$work/VARN.CFG"
cat > "$work/shell.sh" <<SH
#!/bin/sh
echo "in the shell" > "$work/shell-ran"
stty -a > "$work/stty-in-shell"
SH
chmod +x "$work/shell.sh"

# The pane runs tarvex and then records the terminal modes it left behind.
tm -f /dev/null new-session -d -s e2e -x 80 -y 25 \
  "cd '$work' && stty -a > stty-before; TERM=xterm-256color VARN='$work/' VARN_LPT1='$work/LPT1.PRN' COMSPEC='$work/shell.sh' '$binary'; echo exit=\$? > exit-status; stty -a > stty-after.part; mv stty-after.part stty-after; sleep 30"

wait_for "Press any key to continue"
pane | grep -qF "╔═══════════════════╗" || fail "banner box glyphs"
pane | grep -qF "Tarvex V2.3" || fail "banner title"

tm send-keys -t e2e Space
wait_for "[ESC] for Menu"
[[ "$(row 3)" == "╓"*"╖" ]] || fail "frame top row: $(row 3)"
[[ "$(row 22)" == "║"*"║" ]] || fail "side bars: $(row 22)"
[[ "$(row 23)" == "╙"*"╜" ]] || fail "frame bottom row: $(row 23)"
[[ "$(row 24)" == " └────────┼"*"┘" ]] || fail "ruler with a tab stop: $(row 24)"
[[ "$(row 1)" == *"Col:   1  Line:     1   Overtype"* ]] || fail "status line: $(row 1)"

# Colours: the status line is 1 on 12, shown as blue on red (ANSI 34 / 41); the window 7 on 0.
status=$(pane -e | sed -n 1p)
[[ "$status" == *"34"*"41"* || "$status" == *"41"*"34"* ]] || fail "status colours: $(printf %q "$status")"

# Keys through the decoder: Ins (CSI 2 ~) toggles the status word.
tm send-keys -t e2e IC
wait_for "Line:     1   Insert"
tm send-keys -t e2e IC
wait_for "Line:     1   Overtype"

# Shift-F2 (CSI 1;2Q): the interpreter runs with the terminal in cooked mode, then the screen comes back.
tm send-keys -t e2e S-F2
for _ in $(seq 1 100); do [ -f "$work/shell-ran" ] && break; sleep 0.05; done
[ -f "$work/shell-ran" ] || fail "Shift-F2 did not run the interpreter"
wait_for "[ESC] for Menu"
grep -q -- "-icanon" "$work/stty-in-shell" 2>/dev/null && fail "the shell got the terminal in raw mode"
[[ "$(row 3)" == "╓"*"╖" ]] || fail "frame after the shell: $(row 3)"

# Too small: the notice; large enough again: the full screen.
tm resize-window -t e2e -x 60 -y 20
wait_for "80 x 24"
tm resize-window -t e2e -x 80 -y 25
wait_for "[ESC] for Menu"
[[ "$(row 23)" == "╙"*"╜" ]] || fail "frame after the resize: $(row 23)"

# Typing: UTF-8 from the terminal becomes CP437 and shows as its glyph; F2 picks character 130 (é).
tm send-keys -t e2e -l "Größe "
tm send-keys -t e2e F2
wait_for "Upper Ascii Set"
tm send-keys -t e2e Up Up Up Enter
wait_for "Größe é"
[[ "$(row 1)" == *"Col:   8"* ]] || fail "status after typing: $(row 1)"

# SIGTERM restores the terminal.
kill -TERM "$(program_pid)"
expect_terminal_restored "$work" "SIGTERM"

# Quit from the menu: the terminal is given back and the farewell line stays on the shell's screen.
tm kill-session -t e2e
tm -f /dev/null new-session -d -s e2e -x 80 -y 25 \
  "cd '$work' && TERM=xterm-256color VARN='$work/' VARN_LPT1='$work/LPT1.PRN' '$binary'; echo quit-status=\$?; sleep 30"
wait_for "Press any key to continue"
tm send-keys -t e2e Space
wait_for "[ESC] for Menu"
tm send-keys -t e2e Escape
wait_for " Main "
tm send-keys -t e2e q
wait_for "Do you wish to save this file? Y/N"
tm send-keys -t e2e n
wait_for "quit-status=0"
pane | grep -qF "Tarvex V2.3a" || fail "no farewell line after Quit"
[ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "still on the alternate screen after Quit"

finish "end-to-end checks passed"
