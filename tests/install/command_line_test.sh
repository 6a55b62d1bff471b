#!/usr/bin/env bash
# The command line as scripts and pipes see it: --help and --version answer on standard output without a
# terminal; every other argument keeps its meaning, so the full-screen programs go on to need a terminal, and
# without one they say so in one line that points to --help.
# Usage: command_line_test.sh path/to/tarvex path/to/tarvex3 path/to/tarvex-preview
set -uo pipefail

tarvex=$(realpath "$1")
tarvex3=$(realpath "$2")
preview=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# In a session of its own, with nothing from a terminal: no controlling terminal, so no /dev/tty either.
detached() { setsid -w "$@" < /dev/null; }

# program, its version, the names its --help must give (the environment variables it reads).
while read -r binary version names; do
  name=$(basename "$binary")

  detached "$binary" --version > out 2> err
  status=$?
  [ "$status" -eq 0 ] || fail "$name --version: exit status $status"
  [ "$(cat out)" = "$name $version" ] || fail "$name --version printed: $(cat out)"
  [ -s err ] && fail "$name --version wrote to standard error: $(cat err)"

  detached "$binary" --help > out 2> err
  status=$?
  [ "$status" -eq 0 ] || fail "$name --help: exit status $status"
  [ -s err ] && fail "$name --help wrote to standard error: $(cat err)"
  head -1 out | grep -q "^usage: $name " || fail "$name --help does not begin with its synopsis: $(head -1 out)"
  for word in --help --version "man $name" $names; do
    grep -qF -- "$word" out || fail "$name --help does not mention $word"
  done

  # In a pipe that takes only the first line.
  first=$(detached "$binary" --help | head -1)
  [[ "$first" == "usage: $name "* ]] || fail "$name --help | head -1 gave: $first"

  # Output that cannot be written is a failure, not a silent success.
  if [ -w /dev/full ]; then
    detached "$binary" --version > /dev/full 2> /dev/null && fail "$name --version > /dev/full exited 0"
  fi
done <<EOF
$tarvex 2.3a VARN VARN_LPT1 VARN_LPT3 COMSPEC SHELL ESCDELAY XDG_CONFIG_HOME .config/tarvex/ share/tarvex/examples/epson9/
$tarvex3 3.0 VARN /C= ESCDELAY XDG_CONFIG_HOME .config/tarvex/ share/tarvex/examples/epson9/
$preview 2.3a --printer --explain
EOF

# Without a terminal the full-screen programs end with status 1 and one line on standard error. The same for
# every command line that is not exactly --help or --version: a document named -x, or "--help" with more
# after it, is not an option, so the program goes on to open the terminal.
no_terminal() {
  local name=$1
  shift
  detached "$@" > out 2> err
  local status=$?
  local shown="$name ${*:2}"
  [ "$status" -eq 1 ] || fail "$shown without a terminal: exit status $status"
  [ -s out ] && fail "$shown without a terminal wrote to standard output: $(head -3 out)"
  [ "$(wc -l < err)" -eq 1 ] || fail "$shown without a terminal: not one line on standard error: $(cat err)"
  grep -q "^$name: .*terminal.*$name --help" err || fail "$shown without a terminal said: $(cat err)"
}
for args in "" "-x" "--HELP" "-h" "--help=" "--versio" "--help letter.txt" "--version --help"; do
  # shellcheck disable=SC2086  # each case is a list of words
  no_terminal tarvex "$tarvex" $args
done
for args in "" "/C=office" "-x" "--help one.txt two.txt"; do
  # shellcheck disable=SC2086
  no_terminal tarvex3 "$tarvex3" $args
done
ls -A | grep -qvxE 'out|err' && fail "a program without a terminal left files: $(ls -A)"

# The preview takes options of its own: --version is one only on its own.
detached "$preview" --version --explain > out 2> err
status=$?
[ "$status" -eq 2 ] || fail "tarvex-preview --version --explain: exit status $status, not the 2 of a bad option"

# A file name or an option from the command line comes back on standard error with its control bytes shown,
# never acting on the terminal.
detached "$preview" --explain "$(printf 'x\033]0;PWNED\007')" > out 2> err
grep -qF 'cannot read x\x1b]0;PWNED\x07' err || fail "tarvex-preview, a name with controls: $(od -c err | head -3)"
detached "$preview" "$(printf -- '--\033[2J')" > out 2> err
grep -qF 'unknown option --\x1b[2J' err || fail "tarvex-preview, an option with controls: $(od -c err | head -3)"
grep -q "$(printf '\033')" err && fail "tarvex-preview wrote a control byte to standard error"

if [ "$failures" -ne 0 ]; then
  echo "$failures command line check(s) failed"
  exit 1
fi
echo "command line: --help and --version of the three programs, and the programs without a terminal"
