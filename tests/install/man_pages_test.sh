#!/usr/bin/env bash
# The manual pages: each renders without a single groff warning, and each names every environment variable,
# key and failure number that the README names for its program, so the pages and the README cannot drift
# apart.
# Usage: man_pages_test.sh path/to/source-tree
set -uo pipefail

source_dir=$(realpath "$1")
readme=$source_dir/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

pages=(tarvex tarvex3 tarvex-preview)

# 1. No warnings, neither for the default device nor for a terminal.
for page in "${pages[@]}"; do
  file=$source_dir/man/$page.1
  [ -f "$file" ] || { fail "$file is missing"; continue; }
  for device in ps utf8; do
    if ! warnings=$(groff -man -ww -z -T"$device" "$file" 2>&1) || [ -n "$warnings" ]; then
      fail "$page.1 (-T$device) warns:"
      printf '    %s\n' "$warnings"
    fi
  done
  # The text a reader sees, each paragraph on one line (no breaks, no hyphenation) and without overstriking.
  groff -man -Tascii -P-cbou -rLL=20000n -rHY=0 "$file" > "$work/$page.txt" 2>/dev/null
done

# 2. What the README names, program by program. The README is read as Markdown:
#  - A "## " heading starts a section. The section "## tarvex3" (with its "### " parts) is tarvex3's, the
#    section "## Print preview" is tarvex-preview's, every other section is tarvex's.
#  - A table is the row just above a "|---|" line (its header) and the rows under it; cells are split at "|"
#    (an escaped "\|" stays in its cell).
#  - Environment variables: the backquoted names in the first column of the table whose first header is
#    "Variable". Each belongs to the page of the section holding that table, and to the page of every other
#    section that names it in backquotes (tarvex3's section names `VARN`).
#  - Keys: in every column whose header says "key" (Key, On key, Off key, Key in a menu), each backquoted
#    name is a configuration key, and each comma-separated word without a blank that starts with a capital
#    is a key of the keyboard (Tab, Shift-F1, Ctrl-PgUp; "the highlighted letter" is not one).
#  - Failure numbers: the first column of the table whose first header is "n".
#  - Preview options: the --words and -o inside backquotes in tarvex-preview's section, and the backquoted
#    printer names in the first column of its table headed `--printer`.
# Each line printed is: page <TAB> what <TAB> name.
awk '
  function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
  function emit(page, what, name) { if (!seen[page SUBSEP name]++) print page "\t" what "\t" name }
  function backquoted(text, out,   n) {
    n = 0
    while (match(text, /`[^`]*`/)) {
      out[++n] = substr(text, RSTART + 1, RLENGTH - 2)
      text = substr(text, RSTART + RLENGTH)
    }
    return n
  }
  function cells(line, out,   n, i) {
    gsub(/\\\|/, "\001", line)
    sub(/^[ \t]*\|/, "", line); sub(/\|[ \t]*$/, "", line)
    n = split(line, out, "|")
    for (i = 1; i <= n; i++) { gsub("\001", "|", out[i]); out[i] = trim(out[i]) }
    return n
  }
  /^## / {
    page = "tarvex"
    if ($0 == "## tarvex3") page = "tarvex3"
    if ($0 == "## Print preview") page = "tarvex-preview"
    intable = 0
  }
  {
    line[NR] = $0; pageof[NR] = page
    if (page == "tarvex-preview") {
      n = backquoted($0, q)
      for (i = 1; i <= n; i++) {
        rest = q[i]
        while (match(rest, /(^|[ [])(--[a-z]+(-[a-z]+)*|-o)/)) {
          option = substr(rest, RSTART, RLENGTH); sub(/^[ [] */, "", option)
          emit(page, "option", option)
          rest = substr(rest, RSTART + RLENGTH)
        }
      }
    }
  }
  /^\|[-| ]+\|[ \t]*$/ {
    ncols = cells(line[NR - 1], header); intable = 1
    kind = header[1] == "Variable" ? "variable" : header[1] == "n" ? "failure" : header[1] == "`--printer`" ? "printer" : ""
    for (c = 1; c <= ncols; c++) keycol[c] = tolower(header[c]) ~ /key/
    next
  }
  intable && /^\|/ {
    n = cells($0, cell)
    if (kind == "variable" || kind == "printer") {
      m = backquoted(cell[1], q)
      for (i = 1; i <= m; i++) {
        emit(page, kind, q[i])
        if (kind == "variable") variable[q[i]] = 1
      }
    }
    if (kind == "failure") emit(page, "failure number", cell[1])
    for (c = 1; c <= n; c++) {
      if (!keycol[c]) continue
      m = backquoted(cell[c], q)
      for (i = 1; i <= m; i++) emit(page, "configuration key", q[i])
      if (m == 0) {
        k = split(cell[c], word, ",")
        for (i = 1; i <= k; i++) {
          w = trim(word[i])
          if (w ~ /^[A-Z][A-Za-z0-9-]*$/) emit(page, "key", w)
        }
      }
    }
    next
  }
  { intable = 0 }
  END {
    # The variables named in backquotes anywhere, for the page of the section that names them.
    for (r = 1; r <= NR; r++) {
      m = backquoted(line[r], q)
      for (i = 1; i <= m; i++) {
        name = q[i]; sub(/^\$/, "", name)
        if (name in variable) emit(pageof[r], "variable", name)
      }
    }
  }
' "$readme" > "$work/named"

# The parse itself must keep finding what the README is known to hold, or the checks below would pass on
# nothing: a few names that the README has always had.
for expected in $'tarvex\tvariable\tVARN_LPT1' $'tarvex\tkey\tShift-F1' $'tarvex\tconfiguration key\tFSIZE' \
                $'tarvex\tfailure number\t152' $'tarvex3\tvariable\tVARN' $'tarvex3\tkey\tCtrl-Up' \
                $'tarvex3\tconfiguration key\tCOL14' $'tarvex-preview\toption\t--explain' \
                $'tarvex-preview\tprinter\tproprinter'; do
  grep -qxF "$expected" "$work/named" || fail "the README parse did not find: ${expected//$'\t'/ }"
done

# 3. Each name in the rendered page of its program, as a word of its own (F1 is not found in Shift-F1).
checked=0
while IFS=$'\t' read -r page what name; do
  checked=$((checked + 1))
  [ -f "$work/$page.txt" ] || continue
  grep -qP "(?<![A-Za-z0-9_-])\\Q$name\\E(?![A-Za-z0-9_-])" "$work/$page.txt" \
    || fail "$page(1) does not name the $what $name (the README does)"
done < "$work/named"

if [ "$failures" -ne 0 ]; then
  echo "$failures manual page check(s) failed"
  exit 1
fi
echo "manual pages: no warnings; $checked names from the README found in their pages"
