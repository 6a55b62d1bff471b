#!/usr/bin/env bash
# End-to-end: the real tarvex in tmux prints to the virtual printer, first through a FIFO that
# tarvex-preview --jobs holds open across print jobs, then through a `|tarvex-preview --jobs` port.
# Usage: jobs_e2e.sh path/to/tarvex path/to/tarvex-preview path/to/examples/epson9
set -uo pipefail

binary=$(realpath "$1")
preview=$(realpath "$2")
example=$(realpath "$3")
work=$(mktemp -d)
socket="tarvex-jobs-$$"
source "$(dirname "$0")/lib.sh"
trap 'tmux -L "$socket" kill-server 2>/dev/null; [ -n "${reader:-}" ] && kill "$reader" 2>/dev/null && wait "$reader"; rm -rf "$work" 2>/dev/null || { sleep 0.5; rm -rf "$work"; }' EXIT

mkdir -p "$work/jobs" "$work/piped"
mkfifo "$work/lpt1"

# Waits (up to 5 s) until the file holds the text.
file_has() {
  for _ in $(seq 1 100); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "$1 never held: $2"
  sed 's/^/    | /' "$1" 2>/dev/null
  return 1
}

# Prints the document through the menus: Options, Print text, Print.
print_document() {
  tm send-keys -t e2e Escape
  wait_for " Main " || return
  tm send-keys -t e2e O
  wait_for " Options " || return
  tm send-keys -t e2e P
  wait_for " Print " || return
  tm send-keys -t e2e P
  wait_gone " Main " || fail "the menus stayed open after printing"
}

"$preview" --jobs "$work/jobs" --idle 0.3 "$work/lpt1" > "$work/reader.out" 2> "$work/reader.err" &
reader=$!
file_has "$work/reader.err" "SIGINT or SIGTERM ends"

# tarvex in a new window of the session, printing to the port given; a document typed after the opening
# notice.
start_tarvex() {
  local command="cd '$work' && VARN='$example/' VARN_LPT1='$1' '$binary'; sleep 30"
  if tm has-session -t e2e 2>/dev/null; then
    tm new-window -t e2e "$command"
  else
    tm new-session -d -s e2e -x 80 -y 25 "$command"
  fi
  wait_for "Press any key to continue" || return
  tm send-keys -t e2e x
  wait_for "[ESC] for Menu" || return
  tm send-keys -t e2e "First letter"
  wait_for "First letter"
}

start_tarvex "$work/lpt1"
print_document
file_has "$work/reader.out" "-1.pdf: 1 page"
# A second print opens the FIFO again: a job of its own, the reader still running.
print_document
file_has "$work/reader.out" "-2.pdf: 1 page"
kill -TERM "$reader"
wait "$reader"
status=$?
reader=
[ "$status" = 0 ] || fail "the virtual printer ended with status $status at SIGTERM"
[ "$(ls "$work/jobs" | wc -l)" = 2 ] || fail "jobs: $(ls -A "$work/jobs" | tr '\n' ' ')"
for f in "$work"/jobs/*.pdf; do
  [ "$(head -c 5 "$f")" = "%PDF-" ] || fail "$f is no PDF"
done

# A command port: each print operation is a run of its own that writes its job at the end of its input.
start_tarvex "|'$preview' --jobs '$work/piped' >> '$work/piped.out' 2>&1"
print_document
file_has "$work/piped.out" "-1.pdf: 1 page"
[ "$(ls "$work/piped" | wc -l)" = 1 ] || fail "piped jobs: $(ls -A "$work/piped" | tr '\n' ' ')"

finish "virtual printer end-to-end checks passed"
