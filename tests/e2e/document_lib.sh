# Shared by the end-to-end scripts that run tarvex on a document and end it from outside; sourced after lib.sh.
# The sourcing script sets `binary` and `work` (with $work/VARN.CFG) first.

# start DIR [ARGS...]: tarvex in DIR with the terminal modes recorded before and after; its standard error goes
# to DIR/err unless ERR_ON_PANE is set; EXTRA_ENV holds more variables (NAME=value ...). Waits for the working
# screen.
start() {
  local dir=$1
  shift
  mkdir -p "$dir"
  rm -f "$dir/stty-before" "$dir/stty-after" "$dir/exit-status" "$dir/err"
  local redirect="2> err"
  [ -n "${ERR_ON_PANE:-}" ] && redirect=""
  tm kill-session -t e2e 2>/dev/null
  tm -f /dev/null new-session -d -s e2e -x 80 -y 25 \
    "cd '$dir' && stty -a > stty-before; HOME='$work/home' TERM=xterm-256color VARN='$work/' VARN_LPT1='$work/LPT1.PRN' COMSPEC='$work/shell.sh' ${EXTRA_ENV:-} '$binary' $* $redirect; echo \$? > exit-status; stty -a > stty-after.part; mv stty-after.part stty-after; sleep 60"
  wait_for "Press any key to continue" || return 1
  tm send-keys -t e2e Space
  wait_for "[ESC] for Menu"
}

# Waits up to $2 tenths of a second for a file.
wait_file() {
  for _ in $(seq 1 "${2:-50}"); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# filler N: N lines of some 480 bytes, CR LF ended.
filler() { awk -v n="$1" 'BEGIN { pad = sprintf("%468s", ""); gsub(/ /, "x", pad); for (i = 1; i <= n; i++) printf "line %06d %s\r\n", i, pad }'; }
