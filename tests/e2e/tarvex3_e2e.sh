#!/usr/bin/env bash
# End-to-end: the real tarvex3 binary in a tmux pane (TERM=xterm-256color): the banner, the main screen, the
# configuration error box with its colours, the key loop, the terminal restored on SIGTERM, and the menus.
# Usage: tarvex3_e2e.sh path/to/tarvex3 path/to/examples/v3
set -uo pipefail

binary=$(realpath "$1")
example=$(realpath "$2")
work=$(mktemp -d)
socket="tarvex3-e2e-$$"
source "$(dirname "$0")/lib.sh"

start() {
  tm kill-session -t e2e 2>/dev/null
  tm -f /dev/null new-session -d -s e2e -x 80 -y 25 \
    "cd '$work' && stty -a > stty-before; TERM=xterm-256color VARN='$1' '$binary' ${*:2}; echo exit=\$?; stty -a > stty-after.part; mv stty-after.part stty-after; sleep 30"
}

# The example configuration: banner, then the main screen in its colours.
start "$example/"
wait_for "Press any key to continue"
pane | grep -qF "╔══════════════════╗" || fail "banner frame"
pane | grep -qF "║  Tarvex 3.0      ║" || fail "banner text"
pane | grep -qF "*** Operating in Screen Mode ***" || fail "mode text"
tm send-keys -t e2e Space
wait_for "[ESC] for menu"
[[ "$(row 1)" == " [ESC] for menu"*"Col:      Line:"* ]] || fail "status line: $(row 1)"
[[ "$(row 3)" == "╓"*"╖" ]] || fail "main window top: $(row 3)"
[[ "$(row 23)" == "╙"*"╜" ]] || fail "main window bottom: $(row 23)"
# COL01 7 on COL02 1: the status line is blue on light grey (ANSI 34 on 47), the window grey on blue.
status=$(pane -e | sed -n 1p)
[[ "$status" == *"34"*"47"* || "$status" == *"47"*"34"* ]] || fail "status colours: $(printf %q "$status")"
window=$(pane -e | sed -n '2,3p')
[[ "$window" == *"44"* ]] || fail "window background: $(printf %q "$window")"

# No OFFICE.CFG: the error box at columns 19-60 (from 0), black on light grey; only ESC closes it.
rm -f "$work/stty-after"
start "$work/" /c=office one.txt two.txt three.txt
wait_for "Press any key to continue"
tm send-keys -t e2e Space
wait_for "Error reading configuration file: #2"
box=$(row 20)
[[ "${box:19:42}" == "║ Error reading configuration file: #2   ║" ]] || fail "error box row: $box"
[[ "$(row 19)" == *"╔Error═"* ]] || fail "error box title: $(row 19)"
errline=$(pane -e | sed -n 20p)
[[ "$errline" == *"30"*"47"* || "$errline" == *"47"*"30"* ]] || fail "error box colours: $(printf %q "$errline")"
tm send-keys -t e2e x Enter F1
sleep 0.2
pane | grep -qF "Press [ESC] to continue" || fail "a key other than ESC closed the box"
tm send-keys -t e2e Escape
wait_gone "Press [ESC]" || fail "ESC did not close the box"
[[ "$(row 4)" == "║ONE.TXT "*"║" ]] || fail "first name: $(row 4)"
[[ "$(row 5)" == "║THREE.TXT "*"║" ]] || fail "third name on the second line: $(row 5)"
pane | grep -qF "TWO.TXT" && fail "the second name is shown"

# Keys on the main screen do nothing.
before=$(pane -e)
tm send-keys -t e2e a Up F5 Enter
sleep 0.2
[ "$(pane -e)" = "$before" ] || fail "a key changed the main screen"

# SIGTERM restores the terminal.
kill -TERM "$(program_pid)"
expect_terminal_restored "$work" "SIGTERM"

# The menus: ESC, Printer, Effects, Bold, On and back to the main screen; the main menu moved down with
# Ctrl-Down; ESC F Q ends the program with the terminal restored and the product name on the shell's screen.
rm -f "$work/stty-after"
start "$example/" one.txt
wait_for "Press any key to continue"
tm send-keys -t e2e Space
wait_for "[ESC] for menu"
tm send-keys -t e2e Escape
wait_for "Main"
[[ "$(row 4)" == "║╔══Main═══╗"* ]] || fail "main menu at its place: $(row 4)"
tm send-keys -t e2e p
wait_for "Printer"
tm send-keys -t e2e e
wait_for "Effects"
tm send-keys -t e2e b
wait_for "oFf"
[[ "$(row 6)" == "║║ ║ ╔═On/Off═╗"* ]] || fail "On/Off over Effects: $(row 6)"
tm send-keys -t e2e o
wait_gone "Main" || fail "a menu stayed open after Bold, On"
[[ "$(row 4)" == "║ONE.TXT "*"║" ]] || fail "file name after the menus: $(row 4)"
tm send-keys -t e2e Escape
wait_for "Main"
tm send-keys -t e2e C-Down
for _ in $(seq 1 100); do [[ "$(row 5)" == "║╔══Main═══╗"* ]] && break; sleep 0.05; done
[[ "$(row 5)" == "║╔══Main═══╗"* ]] || fail "Ctrl-Down did not move the menu: $(row 5)"
[[ "$(row 4)" == "║ONE.TXT "*"║" ]] || fail "the moved menu left its old row covered: $(row 4)"
tm send-keys -t e2e Escape
wait_gone "Main" || fail "ESC did not close the main menu"
tm send-keys -t e2e Escape
wait_for "Main"
[[ "$(row 5)" == "║╔══Main═══╗"* ]] || fail "the moved menu reopened elsewhere: $(row 5)"
tm send-keys -t e2e f
wait_for "Quit"
tm send-keys -t e2e q
if expect_terminal_restored "$work" "ESC F Q"; then
  [ "$(row 1)" = "Tarvex 3.0" ] || fail "product name after Quit: $(row 1)"
  pane | grep -qF "exit=0" || fail "exit status after Quit: $(pane | grep exit=)"
fi

finish "tarvex3 end-to-end checks passed"
