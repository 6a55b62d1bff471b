#!/usr/bin/env bash
# End-to-end: the real tarvex binary in a tmux pane, with signals that race what it is doing: a recovery file
# being written, a save in progress, a terminal that no longer reads, and job control (stop and continue).
# Usage: signals_e2e.sh path/to/tarvex
set -uo pipefail

binary=$(realpath "$1")
work=$(mktemp -d)
socket="tarvex-signals-$$"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/document_lib.sh"
# A tmux server stopped by a test is continued before it is ended.
server_stopped=""
trap '[ -n "$server_stopped" ] && kill -CONT "$server_stopped"; tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

printf 'LEFMG= 1\r\nRITMG= 78\r\nFSIZE= 32767\r\n' > "$work/VARN.CFG"
# 32,000 lines of 480 characters: 15,424,000 bytes, near the largest document.
filler 32000 > "$work/BIG.TXT"
# What the document holds once X is typed over its first character, and once X is put in front of it (every
# byte after it moves, so that no piece of the old file can pass for the new one).
{ printf 'X'; tail -c +2 "$work/BIG.TXT"; } > "$work/BIG-X.TXT"
{ printf 'X'; cat "$work/BIG.TXT"; } > "$work/X-BIG.TXT"

# No temporary file of a save or a recovery file is left in DIR.
expect_no_temporary() {
  local left
  left=$(ls -A "$1" | grep '^\.' | tr '\n' ' ')
  [ -z "$left" ] || fail "$2: temporary files left: $left"
}

# A 15 MB document, SIGHUP, then SIGTERM the moment its recovery file shows: the file is whole.
partial="$work/partial"
for round in 1 2 3; do
  mkdir -p "$partial"
  rm -f "$partial"/BIG.TXT*
  cp "$work/BIG.TXT" "$partial/BIG.TXT"
  start "$partial" BIG.TXT || continue
  tm send-keys -t e2e X
  wait_for "Xine 000001"
  pid=$(program_pid)
  kill -HUP "$pid"
  while [ ! -e "$partial/BIG.TXT.SAV" ] && kill -0 "$pid" 2>/dev/null; do :; done
  kill -TERM "$pid" 2>/dev/null
  expect_terminal_restored "$partial" "recovery file, round $round"
  [ "$(cat "$partial/exit-status")" = 129 ] || fail "recovery file, round $round: exit status $(cat "$partial/exit-status")"
  cmp -s "$partial/BIG.TXT.SAV" "$work/BIG-X.TXT" ||
    fail "recovery file, round $round: $(stat -c %s "$partial/BIG.TXT.SAV" 2>/dev/null) bytes, not the document's 15424000"
  grep -qF "written to $partial/BIG.TXT.SAV" "$partial/err" || fail "recovery file, round $round: no line: $(cat "$partial/err")"
  expect_no_temporary "$partial" "recovery file, round $round"
done

# Save text of a 15 MB document, written in place (reached through a symbolic link or a hard link) or
# replaced by a rename, with two ending signals the moment the save shows on disk (SIGTERM and SIGHUP: two
# of the same that arrive together are one): the save finishes, none of the old content stays in the file,
# and with nothing unsaved there is no recovery file.
saving="$work/saving"
# True when DIR holds a temporary file of a save of DOC.TXT.
save_temporary() {
  local f
  for f in "$1"/.DOC.TXT.*; do
    [ -e "$f" ] && [ "$f" != "$1/.DOC.TXT.tvlock" ] && [[ "$f" != "$1/.DOC.TXT.tvlock."* ]] && return 0
  done
  return 1
}
for kind in symlink hardlink rename; do
  for round in 1 2; do
    what="save ($kind), round $round"
    rm -rf "$saving"
    mkdir -p "$saving/real"
    cp "$work/BIG.TXT" "$saving/real/BIG.TXT"
    case $kind in
      symlink) ln -s real/BIG.TXT "$saving/DOC.TXT" ;;
      hardlink) ln "$saving/real/BIG.TXT" "$saving/DOC.TXT" ;;
      rename) cp "$work/BIG.TXT" "$saving/DOC.TXT" ;;
    esac
    start "$saving" DOC.TXT || continue
    tm send-keys -t e2e Insert X
    wait_for "Xline 000001"
    tm send-keys -t e2e Escape
    sleep 0.2  # a lone ESC is a key once nothing follows it
    tm send-keys -t e2e O F S
    wait_for "Save Text"
    pid=$(program_pid)
    tm send-keys -t e2e Enter
    # Written in place, the file's first byte turns to X with the first piece written (the rest follows); a
    # rename shows its temporary file first (not the edit lock, .DOC.TXT.tvlock, there all along).
    first=""
    while [ "$first" != X ] && ! save_temporary "$saving" && kill -0 "$pid" 2>/dev/null; do
      IFS= read -r -n 1 first < "$saving/DOC.TXT"
    done
    kill -TERM "$pid"
    kill -HUP "$pid"
    expect_terminal_restored "$saving" "$what"
    status=$(cat "$saving/exit-status")
    [ "$status" = 143 ] || [ "$status" = 129 ] || fail "$what: exit status $status"
    cmp -s "$saving/DOC.TXT" "$work/X-BIG.TXT" || fail "$what: the file is not the saved text: $(cmp "$saving/DOC.TXT" "$work/X-BIG.TXT")"
    [ -e "$saving/DOC.TXT.SAV" ] && fail "$what: a recovery file, though the text was saved"
    case $kind in
      symlink) [ -L "$saving/DOC.TXT" ] || fail "$what: the link was replaced" ;;
      hardlink) cmp -s "$saving/real/BIG.TXT" "$work/X-BIG.TXT" || fail "$what: the other link does not show the save" ;;
    esac
    expect_no_temporary "$saving" "$what"
  done
done

# A frozen emulator: the tmux server is stopped, so nobody reads the pane. tarvex is made to show its screen
# until its write waits for the terminal; then SIGTERM saves the document and ends it, with the terminal's
# modes given back (the bytes that would leave the alternate screen cannot be delivered) and the line on
# standard error, to the pane as well, given up.
frozen="$work/frozen"
ERR_ON_PANE=1 start "$frozen"
tm send-keys -t e2e -l "frozen emulator"
wait_for "frozen emulator"
pid=$(program_pid)
server=$(tm display -p '#{pid}')
kill -STOP "$server"
server_stopped=$server
# Each SIGCONT has it take the terminal again and show the screen in full.
blocked=""
for _ in $(seq 1 300); do
  kill -CONT "$pid"
  sleep 0.01
  syscall=$(cut -d' ' -f1 "/proc/$pid/syscall" 2>/dev/null)
  if [ "$syscall" = 1 ] || [ "$syscall" = 7 ]; then  # a write, or the poll of a write that waits
    blocked=yes
    break
  fi
done
[ -r "/proc/$pid/syscall" ] && [ -z "$blocked" ] && fail "frozen emulator: tarvex never waited in a write"
kill -TERM "$pid"
wait_file "$frozen/exit-status" 30 || fail "frozen emulator: not ended within 3 s of SIGTERM"
[ "$(cat "$frozen/exit-status" 2>/dev/null)" = 143 ] || fail "frozen emulator: exit status $(cat "$frozen/exit-status")"
cmp -s "$frozen/TARVEX.SAV" <(printf 'frozen emulator\r\n') || fail "frozen emulator: no recovery file"
kill -CONT "$server"
server_stopped=""
wait_file "$frozen/stty-after" 30
diff -q "$frozen/stty-before" "$frozen/stty-after" >/dev/null || fail "frozen emulator: terminal modes not restored"

# Job control under an interactive sh: SIGTSTP, SIGTTIN and SIGTTOU stop tarvex with the terminal given back
# (the modes as before, off the alternate screen); fg takes it again, raw, with the screen shown in full.
jobs="$work/jobs"
mkdir -p "$jobs"
tm kill-session -t e2e 2>/dev/null
tm -f /dev/null new-session -d -s e2e -x 80 -y 25 "cd '$jobs' && PS1='sh> ' HOME='$work/home' TERM=xterm-256color VARN='$work/' exec sh -i"
wait_for "sh>"
tty=$(tm display -p -t e2e '#{pane_tty}')
stty -F "$tty" -a > "$jobs/stty-before"
tm send-keys -t e2e "'$binary' 2> err" Enter
wait_for "Press any key to continue"
tm send-keys -t e2e Space
wait_for "[ESC] for Menu"
tm send-keys -t e2e -l "job"
wait_for "job"
pid=$(program_pid)
typed=""
for sig in TSTP TTIN TTOU; do
  kill "-$sig" "$pid"
  state() { ps -o stat= -p "$pid" | tr -d ' '; }
  for _ in $(seq 1 100); do
    [[ "$(state)" == T* ]] && break
    sleep 0.05
  done
  [[ "$(state)" == T* ]] || fail "SIG$sig: not stopped"
  wait_for "Stopped"
  stty -F "$tty" -a | diff -q "$jobs/stty-before" - >/dev/null ||
    fail "SIG$sig: stopped with the terminal modes changed: $(stty -F "$tty" -a | diff "$jobs/stty-before" - | tr '\n' ' ')"
  [ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "SIG$sig: stopped on the alternate screen"
  tm send-keys -t e2e clear Enter
  wait_gone "Stopped"
  tm send-keys -t e2e fg Enter
  wait_for "[ESC] for Menu"
  wait_for "job"
  [ "$(tm display -p -t e2e '#{alternate_on}')" = 1 ] || fail "SIG$sig: continued off the alternate screen"
  stty -F "$tty" -a | grep -q -- '-icanon' || fail "SIG$sig: continued without raw mode"
  typed="$typed $sig"
  tm send-keys -t e2e -l " $sig"
  wait_for "job$typed" || break
done
kill -HUP "$pid"

finish "signals end-to-end checks passed"
