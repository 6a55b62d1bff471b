#!/usr/bin/env bash
# `make deb` and `make install` / `make uninstall` on the tree as built, into temporary directories only:
# nothing is installed on the machine. The package is checked with dpkg-deb (its files, their modes, the
# control fields) and unpacked to run its programs; the install is laid out under a DESTDIR and removed again
# from its record. (Installing rewrites the build tree's install_manifest.txt; `make uninstall` reads its own
# record, installed_files.txt, which this test does not touch.)
# Usage: package_test.sh path/to/source-tree path/to/build-tree
set -uo pipefail

source_dir=$(realpath "$1")
build_dir=$(realpath "$2")
work=$(mktemp -d)
socket="tarvex-package-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The files a package or an install holds, under a prefix: the programs, the manual pages, the README, the
# copyright and changelog, and every example configuration.
expected_files() {
  local prefix=$1
  {
    printf '%s\n' "$prefix/bin/tarvex" "$prefix/bin/tarvex3" "$prefix/bin/tarvex-preview" \
      "$prefix/share/man/man1/tarvex.1.gz" "$prefix/share/man/man1/tarvex3.1.gz" \
      "$prefix/share/man/man1/tarvex-preview.1.gz" "$prefix/share/doc/tarvex/README.md" \
      "$prefix/share/doc/tarvex/copyright" "$prefix/share/doc/tarvex/changelog.gz"
    (cd "$source_dir/examples" && find . -type f | sed "s|^\\.|$prefix/share/tarvex/examples|")
  } | sort
}

# The manual pages and the README as the source has them.
same_documents() {
  local root=$1 page
  for page in tarvex tarvex3 tarvex-preview; do
    zcat "$root/share/man/man1/$page.1.gz" 2>/dev/null | cmp -s - "$source_dir/man/$page.1" \
      || fail "$root/share/man/man1/$page.1.gz is not man/$page.1"
  done
  cmp -s "$root/share/doc/tarvex/README.md" "$source_dir/README.md" || fail "$root/share/doc/tarvex/README.md"
  copyright_and_changelog "$root/share/doc/tarvex"
}

# The copyright in Debian's machine-readable format, holding LICENSE's holder and text; the changelog of the
# package's version, compressed as Debian wants it (gzip -9n: no name, no time stamp, the best compression).
copyright_and_changelog() {
  local doc=$1 holder
  holder=$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")
  [[ "$holder" == *"The Tarvex developers" ]] || fail "LICENSE names the holder: $holder"
  grep -q '^MIT License$' "$source_dir/LICENSE" || fail "LICENSE is not the MIT licence"
  [ "$(head -1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
    || fail "$doc/copyright: $(head -1 "$doc/copyright")"
  grep -qx "Copyright: $holder" "$doc/copyright" || fail "$doc/copyright does not name $holder"
  grep -qx "Files: \*" "$doc/copyright" || fail "$doc/copyright has no Files: *"
  # The licence text as a field: each line after a blank, an empty line as " .".
  diff <(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE") \
       <(awk '/^License: Expat$/ { n++; next } n == 2 && /^ / { line = substr($0, 2); print (line == "." ? "" : line) }' \
         "$doc/copyright") > /dev/null || fail "$doc/copyright does not hold the text of LICENSE"
  [ "$(od -An -tx1 -N10 "$doc/changelog.gz" | tr -d ' ')" = 1f8b0800000000000203 ] \
    || fail "$doc/changelog.gz is not gzip -9n: $(od -An -tx1 -N10 "$doc/changelog.gz")"
  zcat "$doc/changelog.gz" > "$work/changelog" 2>/dev/null || fail "$doc/changelog.gz does not unpack"
  [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>/dev/null)" = "$expected_version" ] \
    || fail "$doc/changelog.gz is not of version $expected_version: $(head -1 "$work/changelog")"
}

expected_version=$(sed -n 's/^set(TARVEX_VERSION \(.*\))$/\1/p' "$source_dir/cmake/Version.cmake")

# Started by a new user (VARN unset, nothing in ~/.config, an empty current directory), the programs in bin/
# find the example for Epson 9-pin printers installed beside them: tarvex starts without the error box and with
# the example's left margin 5, tarvex3 without its error box; tarvex --help names the directory.
screen() { tmux -L "$socket" capture-pane -p -t setup; }
shows() {
  for _ in $(seq 1 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  return 1
}
start_as_new_user() {
  mkdir -p "$work/home" "$work/empty"
  tmux -L "$socket" kill-session -t setup 2>/dev/null
  tmux -L "$socket" -f /dev/null new-session -d -s setup -x 80 -y 25 \
    "cd '$work/empty' && env -u VARN -u XDG_CONFIG_HOME HOME='$work/home' TERM=xterm-256color '$1'; sleep 30"
}
finds_the_example() {
  local bin=$1 example
  example=$(realpath -m "$bin/../share/tarvex/examples/epson9")/
  [ -f "$example/VARN.CFG" ] || fail "no $example/VARN.CFG"
  "$bin/tarvex" --help | grep -qxF "     $example" || fail "$bin/tarvex --help does not give $example"
  start_as_new_user "$bin/tarvex"
  if shows "Press any key to continue"; then
    tmux -L "$socket" send-keys -t setup Space
    shows "Col:   5" || fail "$bin/tarvex: not the example's left margin: $(screen | head -1)"
  else
    fail "$bin/tarvex did not start with the example:"
    screen | sed 's/^/    | /'
  fi
  start_as_new_user "$bin/tarvex3"
  if shows "Press any key to continue"; then
    tmux -L "$socket" send-keys -t setup Space
    shows "[ESC] for menu" || fail "$bin/tarvex3: no main screen"
    screen | grep -qF "Error reading configuration" && fail "$bin/tarvex3 did not find the example"
  else
    fail "$bin/tarvex3 did not start"
  fi
}

# --- The package ---------------------------------------------------------------------------------------------
if ! (cd "$build_dir" && cpack -G DEB --config CPackConfig.cmake -B "$work/deb") > "$work/cpack.log" 2>&1; then
  fail "cpack failed:"
  sed 's/^/    /' "$work/cpack.log"
fi
debs=("$work"/deb/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "not one package: ${debs[*]}"
  echo "1 package check(s) failed"
  exit 1
fi
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }

# Unpacked (not installed), its programs say which version they are.
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
version=$("$work/root/usr/bin/tarvex" --version | sed -n 's/^tarvex //p')
preview_version=$("$work/root/usr/bin/tarvex-preview" --version | sed -n 's/^tarvex-preview //p')
[ "$("$work/root/usr/bin/tarvex3" --version)" = "tarvex3 3.0" ] || fail "the packaged tarvex3 --version"
[ -n "$version" ] || fail "the packaged tarvex gives no version"
[ "$preview_version" = "$version" ] || fail "tarvex-preview is version $preview_version, tarvex $version"
same_documents "$work/root/usr"
finds_the_example "$work/root/usr/bin"

# Control fields.
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "tarvex_${version}_${arch}.deb" ] || fail "package file name $(basename "$deb")"
[ "$(field Package)" = tarvex ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the programs say $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\ ]+@[^@\ ]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Section)" ] || fail "no Section"
# Found by dpkg-shlibdeps from the binaries, each with the least version it needs: the C library that every
# program links, cairo and fontconfig that the preview links.
depends=$(field Depends)
for library in libc6 libcairo2 libfontconfig1; do
  [[ ", $depends" == *", $library (>= "* ]] || fail "Depends lacks $library: $depends"
done
# And the fonts the preview draws with.
[[ ", $depends," == *", fonts-dejavu-core,"* ]] || fail "Depends lacks fonts-dejavu-core: $depends"
description=$(field Description)
[[ "$(head -1 <<< "$description")" == *"dot-matrix printer"* ]] || fail "Description: $(head -1 <<< "$description")"
[ "$(wc -l <<< "$description")" -gt 3 ] || fail "no long description: $description"

# Files: exactly the expected ones, owned by root, programs executable and the rest not; directories 755.
dpkg-deb -c "$deb" > "$work/contents" || fail "dpkg-deb -c failed"
awk '$1 ~ /^-/ { sub(/^\./, "", $6); print $6 }' "$work/contents" | sort > "$work/files"
expected_files /usr > "$work/expected"
diff -u "$work/expected" "$work/files" > "$work/diff" || { fail "the package's files:"; cat "$work/diff"; }
awk '$1 !~ /^[-d]/ { print "not a file or directory: " $0 }
     $2 != "root/root" { print "not root/root: " $0 }
     $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "directory mode: " $0 }
     $1 ~ /^-/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x" { print "program mode: " $0 }
     $1 ~ /^-/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--" { print "file mode: " $0 }' "$work/contents" \
  > "$work/modes"
[ -s "$work/modes" ] && { fail "entries of the package:"; cat "$work/modes"; }

# --- make install and make uninstall, as the Makefile runs them ------------------------------------------------
stage=$work/stage
mkdir -p "$stage/usr/local/bin" "$stage/usr/local/share/man/man1"
echo "not tarvex's" > "$stage/usr/local/bin/other"
if ! DESTDIR="$stage" cmake --install "$build_dir" --prefix /usr/local > "$work/install.log" 2>&1 ||
   ! DESTDIR="$stage" cmake -DMANIFEST="$build_dir/install_manifest.txt" -DRECORD="$work/record" \
       -P "$source_dir/cmake/RecordInstall.cmake" >> "$work/install.log" 2>&1; then
  fail "install failed:"
  sed 's/^/    /' "$work/install.log"
fi
(cd "$stage" && find . -type f ! -name other | sed 's|^\.||' | sort) > "$work/installed"
expected_files /usr/local > "$work/expected"
diff -u "$work/expected" "$work/installed" > "$work/diff" || { fail "the installed files:"; cat "$work/diff"; }
sed "s|^|$stage|" "$work/expected" | diff -u - <(sort "$work/record") > "$work/diff" \
  || { fail "the record of the install:"; cat "$work/diff"; }
same_documents "$stage/usr/local"
"$stage/usr/local/bin/tarvex" --version > /dev/null || fail "the installed tarvex does not run"
finds_the_example "$stage/usr/local/bin"

if ! cmake -DRECORD="$work/record" -P "$source_dir/cmake/Uninstall.cmake" > "$work/uninstall.log" 2>&1; then
  fail "uninstall failed:"
  sed 's/^/    /' "$work/uninstall.log"
fi
# What is left: the file that was there before and the directories shared with other programs.
left=$(cd "$stage" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./usr ./usr/local ./usr/local/bin ./usr/local/bin/other ./usr/local/share ./usr/local/share/doc \
./usr/local/share/man ./usr/local/share/man/man1 " ] || fail "after uninstall: $left"
[ -e "$work/record" ] && fail "the record is still there after uninstall"
cmake -DRECORD="$work/record" -P "$source_dir/cmake/Uninstall.cmake" > "$work/again.log" 2>&1 \
  && grep -q "Nothing to uninstall" "$work/again.log" || fail "a second uninstall: $(cat "$work/again.log")"

if [ "$failures" -ne 0 ]; then
  echo "$failures package check(s) failed"
  exit 1
fi
echo "package $(basename "$deb"): $(wc -l < "$work/files") files; install and uninstall under a DESTDIR"
