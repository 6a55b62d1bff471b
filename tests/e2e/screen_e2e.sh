#!/usr/bin/env bash
# End-to-end: the real tarvex binary in GNU screen (Debian's default configuration, TERM=screen inside, no
# back-colour erase) in a tmux pane. Every cell of the working screen and of the menus shows its colours:
# the status line's gap, row 2, the empty window rows and the insides of the Main and Fonts boxes are not
# left in the terminal's default background.
# Usage: screen_e2e.sh path/to/tarvex path/to/examples/epson9
set -uo pipefail

binary=$(realpath "$1")
example=$(realpath "$2")
work=$(mktemp -d)
socket="tarvex-screen-e2e-$$"
session="tarvex-e2e-$$"
source "$(dirname "$0")/lib.sh"

command -v screen >/dev/null || { echo "FAIL: GNU screen is not installed (Debian package screen)"; exit 1; }

# A session that loses its terminal detaches and goes on: it is ended by name, before the tmux server goes.
export SCREENDIR="$work/screens"
mkdir -m 700 "$SCREENDIR"
trap 'screen -S "$session" -X quit >/dev/null 2>&1; tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

# The cells of a `capture-pane -e -p -N` capture, one a line: "row col fg bg glyph", colours as SGR codes
# ("d" for the terminal's default). The attributes carry over from one row to the next, as tmux writes them.
cat > "$work/cells.pl" <<'PERL'
use strict; use warnings;
binmode STDIN, ':encoding(UTF-8)'; binmode STDOUT, ':encoding(UTF-8)';
my ($fg, $bg, $row) = ('d', 'd', 0);
while (my $line = <STDIN>) {
  chomp $line; $row++; my $col = 0;
  while (length $line) {
    if ($line =~ s/^\e\[([0-9;]*)m//) {
      for my $p (split /;/, ($1 eq '' ? '0' : $1), -1) {
        $p = 0 if $p eq '';
        if ($p == 0) { ($fg, $bg) = ('d', 'd') } elsif ($p == 39) { $fg = 'd' } elsif ($p == 49) { $bg = 'd' }
        elsif (($p >= 30 && $p <= 37) || ($p >= 90 && $p <= 97)) { $fg = $p }
        elsif (($p >= 40 && $p <= 47) || ($p >= 100 && $p <= 107)) { $bg = $p }
      }
    } elsif ($line !~ s/^\e[^A-Za-z]*[A-Za-z]//) {
      $col++; print "$row $col $fg $bg ", substr($line, 0, 1, ''), "\n";
    }
  }
}
PERL
# Captures once the pane has stopped changing (two captures 50 ms apart agree): GNU screen passes a frame on
# in pieces.
capture() {
  local before="" now
  for _ in $(seq 1 100); do
    now=$(pane -e -N)
    [ "$now" = "$before" ] && break
    before=$now
    sleep 0.05
  done
  printf '%s\n' "$now" | perl "$work/cells.pl" > "$work/cells"
}

# expect_background WHAT ROW FROM TO: the cells FROM..TO of ROW all have one background, not the default.
expect_background() {
  local what=$1 row=$2 from=$3 to=$4 backgrounds
  backgrounds=$(awk -v r="$row" -v a="$from" -v b="$to" '$1 == r && $2 >= a && $2 <= b { n++; print $4 } END { if (n != b - a + 1) print "missing" }' \
    "$work/cells" | sort -u | tr '\n' ' ')
  [[ "$backgrounds" =~ ^[0-9]+\ $ ]] ||
    fail "$what (row $row, columns $from-$to): backgrounds $backgrounds(d: the terminal's default)"
}

# expect_box_inside WHAT WORD: in the row where WORD stands inside a box, the cells between the box's
# double bars (║) on either side of it.
expect_box_inside() {
  local what=$1 word=$2 row left right
  row=$(pane | grep -nF -- "$word" | head -1 | cut -d: -f1)
  [ -n "$row" ] || { fail "$what: no row shows $word"; return; }
  read -r left right < <(R=$row W=$word perl -CS -ne '
      my ($r, $c, $fg, $bg, $g) = split / /, $_, 5; chomp $g; $g = " " if $g eq ""; $t[$c] = $g if $r == $ENV{R};
      END { my $text = join "", map { $t[$_] // " " } 1 .. 80; my $at = index($text, $ENV{W}) + 1; my ($l, $rt) = (0, 0);
            for (my $c = $at - 1; $c >= 1 && !$l; $c--) { $l = $c if $t[$c] eq "\x{2551}" }
            for (my $c = $at; $c <= 80 && !$rt; $c++) { $rt = $c if $t[$c] eq "\x{2551}" }
            print "$l $rt\n" }' < "$work/cells")
  if [ "${left:-0}" -eq 0 ] || [ "${right:-0}" -eq 0 ]; then
    fail "$what: no box around $word on row $row"
    return
  fi
  expect_background "$what" "$row" $((left + 1)) $((right - 1))
}

tm -f /dev/null new-session -d -s e2e -x 80 -y 25 \
  "cd '$work' && env -u SCREENRC HOME='$work' screen -S '$session' -T screen sh -c 'echo \"\$TERM\" > term-inside; VARN=\"$example/\" VARN_LPT1=\"$work/LPT1.PRN\" \"$binary\"'; sleep 30"

wait_for "Press any key to continue"
[ "$(cat "$work/term-inside" 2>/dev/null)" = screen ] || fail "TERM inside GNU screen: $(cat "$work/term-inside" 2>/dev/null)"
capture
expect_background "banner screen, row 2" 2 1 80

tm send-keys -t e2e Space
wait_for "[ESC] for Menu"
capture
expect_background "status line's gap" 1 16 43
expect_background "row 2" 2 1 80
expect_background "an empty window row" 20 2 79
expect_background "the ruler's start" 24 1 5

tm send-keys -t e2e Escape
wait_for " Main "
capture
expect_box_inside "Main box" "Options"
tm send-keys -t e2e f
wait_for " Fonts "
capture
expect_box_inside "Fonts box" "Elite"
expect_box_inside "Fonts box" "Superscript"
expect_background "an empty window row beside the boxes" 21 2 79

# Quit without saving: the session ends with the program.
tm send-keys -t e2e Escape Escape
wait_gone " Main " || fail "the menus did not close"
tm send-keys -t e2e Escape
wait_for " Main "
tm send-keys -t e2e q
wait_for "Do you wish to save this file? Y/N"
tm send-keys -t e2e n

finish "GNU screen end-to-end checks passed"
