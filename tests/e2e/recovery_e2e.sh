#!/usr/bin/env bash
# End-to-end: the real tarvex binary in a tmux pane, ended by signals and by losing its terminal. Every ending
# signal gives the terminal back (modes as before, off the alternate screen); a document with changes is
# written byte for byte to its recovery file, an unchanged one writes nothing.
# Usage: recovery_e2e.sh path/to/tarvex
set -uo pipefail

binary=$(realpath "$1")
work=$(mktemp -d)
socket="tarvex-recovery-$$"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/document_lib.sh"

mkdir -p "$work/home"
printf 'LEFMG= 1\r\nRITMG= 78\r\nFSIZE= 32767\r\n' > "$work/VARN.CFG"
# The command shell of Shift-F2: marks its start and its end in the current directory.
cat > "$work/shell.sh" <<SH
#!/bin/sh
touch "\$PWD/shell-started"
sleep \${SHELL_SLEEP:-1}
touch "\$PWD/shell-done"
SH
chmod +x "$work/shell.sh"

# After the program ended with the pane still open: status, terminal modes and screen.
check_ended() {
  local dir=$1 status=$2 what=$3
  expect_terminal_restored "$dir" "$what" || return 1
  [ "$(cat "$dir/exit-status")" = "$status" ] || fail "$what: exit status $(cat "$dir/exit-status"), not $status"
}

# check_recovery WHAT FILE EXPECTED-BYTES-FILE
check_recovery() {
  if [ ! -f "$2" ]; then
    fail "$1: no recovery file $2"
  elif ! cmp -s "$2" "$3"; then
    fail "$1: recovery file differs: $(od -c "$2" | head -5)"
  fi
}

# A document with an effect code and a CP437 byte: the recovery file must hold them as they are.
doc="$work/named"
mkdir -p "$doc"
printf 'caf\x82\r\ntwo\x14\x05\x14 bold\r\n' > "$doc/DOC.TXT"
printf 'Xaf\x82\r\ntwo\x14\x05\x14 bold\r\n' > "$work/expected-doc"

# SIGHUP with a change: DOC.TXT.SAV beside it, within a second, and the line naming it after the screen is back.
ERR_ON_PANE=1 start "$doc" DOC.TXT
tm send-keys -t e2e X
wait_for "Xaf"
kill -HUP "$(program_pid)"
wait_file "$doc/exit-status" 10 || fail "SIGHUP: not ended within 1 s"
check_ended "$doc" 129 "SIGHUP"
check_recovery "SIGHUP" "$doc/DOC.TXT.SAV" "$work/expected-doc"
pane -J | grep -qF "tarvex: the unsaved changes were written to $doc/DOC.TXT.SAV" ||
  fail "SIGHUP: no line naming the file on the restored screen: $(pane -J | head -3)"
cmp -s "$doc/DOC.TXT" <(printf 'caf\x82\r\ntwo\x14\x05\x14 bold\r\n') || fail "SIGHUP: the document file changed"

# Again: the first recovery file stays, the next one gets a number.
cp "$doc/DOC.TXT.SAV" "$work/first-sav"
start "$doc" DOC.TXT
tm send-keys -t e2e X
wait_for "Xaf"
kill -HUP "$(program_pid)"
check_ended "$doc" 129 "SIGHUP again"
check_recovery "SIGHUP again" "$doc/DOC.TXT.SAV.1" "$work/expected-doc"
cmp -s "$doc/DOC.TXT.SAV" "$work/first-sav" || fail "an existing recovery file was overwritten"
grep -qF "$doc/DOC.TXT.SAV.1" "$doc/err" || fail "SIGHUP again: no line naming the file: $(cat "$doc/err")"

# No change (the cursor moved only): nothing is written.
plain="$work/unchanged"
mkdir -p "$plain"
cp "$doc/DOC.TXT" "$plain/DOC.TXT"
start "$plain" DOC.TXT
tm send-keys -t e2e Down End Up
sleep 0.2
kill -HUP "$(program_pid)"
check_ended "$plain" 129 "SIGHUP unchanged"
[ -z "$(ls "$plain" | grep -i '\.SAV')" ] || fail "an unchanged document was written: $(ls "$plain")"
[ -s "$plain/err" ] && fail "an unchanged document gave a message: $(cat "$plain/err")"

# The terminal closed under the program (tmux kill-session): an unnamed document goes to TARVEX.SAV here.
gone="$work/gone"
start "$gone"
tm send-keys -t e2e -l "lost terminal"
wait_for "lost terminal"
tm kill-session -t e2e
wait_file "$gone/TARVEX.SAV" || fail "kill-session: no TARVEX.SAV"
for _ in $(seq 1 50); do [ -s "$gone/err" ] && break; sleep 0.1; done
check_recovery "kill-session" "$gone/TARVEX.SAV" <(printf 'lost terminal\r\n')
grep -qF "$gone/TARVEX.SAV" "$gone/err" || fail "kill-session: no line naming the file: $(cat "$gone/err")"

# kill-pane, and a name whose directory cannot be written (it does not exist): the home directory takes it.
start "$gone" NODIR/NEW.TXT
wait_for "Error trying to load file"
tm send-keys -t e2e Escape
sleep 0.2  # a lone ESC is a key once nothing follows it
tm send-keys -t e2e -l "new text"
wait_for "new text"
tm kill-pane -t e2e
wait_file "$work/home/NEW.TXT.SAV" || fail "kill-pane: no NEW.TXT.SAV in the home directory"
check_recovery "kill-pane" "$work/home/NEW.TXT.SAV" <(printf 'new text\r\n')

# Every ending signal from outside restores the terminal and saves; the recovery files get numbers in turn.
many="$work/signals"
letter=0
for sig in INT QUIT USR1 USR2 ALRM VTALRM PROF XCPU TERM PIPE; do
  letter=$((letter + 1))
  text="signal $sig"
  start "$many" || continue
  tm send-keys -t e2e -l "$text"
  wait_for "$text"
  kill "-$sig" "$(program_pid)"
  check_ended "$many" $((128 + $(kill -l "$sig"))) "SIG$sig"
  named=$(sed -n 's/^.* \(\/.*\)$/\1/p' "$many/err")
  check_recovery "SIG$sig" "${named:-$many/missing}" <(printf '%s\r\n' "$text")
done
[ "$(ls "$many" | grep -c '^TARVEX\.SAV')" = "$letter" ] || fail "recovery files: $(ls "$many")"
[ -f "$many/TARVEX.SAV.9" ] || fail "numbering: no TARVEX.SAV.9: $(ls "$many")"

# A signal while a command shell runs waits for the shell to end; then the document is saved.
shell="$work/shell"
start "$shell"
tm send-keys -t e2e -l "in the shell"
wait_for "in the shell"
tm send-keys -t e2e S-F2
wait_file "$shell/shell-started" || fail "Shift-F2 did not run the shell"
kill -TERM "$(program_pid)"
check_ended "$shell" 143 "SIGTERM in the shell"
[ -f "$shell/shell-done" ] || fail "SIGTERM in the shell: ended before the shell did"
check_recovery "SIGTERM in the shell" "$shell/TARVEX.SAV" <(printf 'in the shell\r\n')

# Signals back to back (a session manager at logout; two kills a millisecond apart, as two of the same
# that arrive together are one): the one taken first counts (the system may hand over two that are waiting
# in either order), and none after it stops the save. The document is large enough (4 MB) that the second
# signal comes while the first is acted on.
pairs="$work/pairs"
mkdir -p "$pairs"
{ printf '\r\n'; filler 8000; } > "$pairs/PAIRS.TXT"
for pair in "TERM HUP 0" "HUP TERM 0" "INT HUP 0" "TERM TERM 0.001"; do
  read -r first second gap <<<"$pair"
  what="SIG$first then SIG$second"
  rm -f "$pairs"/PAIRS.TXT.SAV*
  start "$pairs" PAIRS.TXT || continue
  tm send-keys -t e2e -l "$what"
  wait_for "$what"
  pid=$(program_pid)
  kill "-$first" "$pid"
  [ "$gap" = 0 ] || sleep "$gap"
  kill "-$second" "$pid"
  expect_terminal_restored "$pairs" "$what"
  status=$(cat "$pairs/exit-status")
  [ "$status" = $((128 + $(kill -l "$first"))) ] || [ "$status" = $((128 + $(kill -l "$second"))) ] ||
    fail "$what: exit status $status"
  check_recovery "$what" "$pairs/PAIRS.TXT.SAV" <(printf '%s\r\n' "$what"; filler 8000)
  grep -qF "written to $pairs/PAIRS.TXT.SAV" "$pairs/err" || fail "$what: no line naming the file: $(cat "$pairs/err")"
done

# A hang-up during a command shell that does not end, and a SIGTERM a second later: the wait for the shell
# ends (the shell is sent a hang-up) and the document is saved.
insist="$work/insist"
EXTRA_ENV="SHELL_SLEEP=5" start "$insist"
tm send-keys -t e2e -l "insisted"
wait_for "insisted"
tm send-keys -t e2e S-F2
wait_file "$insist/shell-started" || fail "Shift-F2 did not run the shell"
pid=$(program_pid)
kill -HUP "$pid"
sleep 1
kill -TERM "$pid"
wait_file "$insist/exit-status" 15 || fail "SIGHUP in the shell, then SIGTERM: not ended within 1.5 s"
check_ended "$insist" 129 "SIGHUP in the shell, then SIGTERM"
check_recovery "SIGHUP in the shell, then SIGTERM" "$insist/TARVEX.SAV" <(printf 'insisted\r\n')
sleep 0.5
[ -e "$insist/shell-done" ] && fail "SIGHUP in the shell, then SIGTERM: the shell was left running"

# Neither the document's directory nor the home directory can take the file: $TMPDIR does, and the line
# says where it went.
scratch="$work/scratch"
mkdir -p "$scratch/tmp"
EXTRA_ENV="HOME='$work/nohome' TMPDIR='$scratch/tmp'" start "$scratch" NODIR/LAST.TXT
wait_for "Error trying to load file"
tm send-keys -t e2e Escape
sleep 0.2
tm send-keys -t e2e -l "to the temporary directory"
wait_for "to the temporary directory"
kill -TERM "$(program_pid)"
check_ended "$scratch" 143 "TMPDIR"
check_recovery "TMPDIR" "$scratch/tmp/LAST.TXT.SAV" <(printf 'to the temporary directory\r\n')
grep -qF "written to $scratch/tmp/LAST.TXT.SAV (a temporary directory" "$scratch/err" ||
  fail "TMPDIR: the line does not name the file: $(cat "$scratch/err")"

# A document name that holds terminal controls (a title, a clear screen): the line that names its recovery
# file on the terminal shows them, and they do nothing.
evil="$work/evil"
ERR_ON_PANE=1 start "$evil" '"$(printf '"'"'\033]0;PWNED\007\033[2J.TXT'"'"')"'
title=$(tm display -p -t e2e '#{pane_title}')
tm send-keys -t e2e -l "x"
wait_for "x"
kill -HUP "$(program_pid)"
check_ended "$evil" 129 "controls in the name"
check_recovery "controls in the name" "$evil/$(printf '\033]0;PWNED\007\033[2J.TXT.SAV')" <(printf 'x\r\n')
pane -J | grep -qF 'tarvex: the unsaved changes were written to '"$evil"'/\x1b]0;PWNED\x07\x1b[2J.TXT.SAV' ||
  fail "controls in the name: not shown visibly: $(pane -J | head -3)"
[ "$(tm display -p -t e2e '#{pane_title}')" = "$title" ] || fail "controls in the name: the title was set"

finish "recovery end-to-end checks passed"
