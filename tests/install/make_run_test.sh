#!/usr/bin/env bash
# `make run` and `make run3` build only the program they start and show none of make's directory lines. The
# Makefile is run against a stand-in for cmake (on PATH), which writes down how it was called and builds with
# a make of its own, as CMake's makefiles do; the program it "builds" says how it was started.
# Usage: make_run_test.sh path/to/source-tree
set -uo pipefail

source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/bin"
cat > "$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "cmake $*" >> "$CALLS"
[ "$1" = --build ] || exit 0
build=$2
shift 2
target=""
while [ $# -gt 0 ]; do
  [ "$1" = --target ] && target=$2
  shift
done
[ -n "$target" ] || target=all
# A make inside make, as CMake's generated makefiles run it; then the program "built".
printf 'all:\n\t@echo building everything\n%%:\n\t@true\n' > "$build/Makefile"
make -C "$build" "$target" || exit 1
[ "$target" = all ] && exit 0
printf '#!/bin/sh\necho "started %s $*"\n' "$target" > "$build/$target"
chmod +x "$build/$target"
STUB
chmod +x "$work/bin/cmake"

for program in tarvex tarvex3; do
  target=run
  [ "$program" = tarvex3 ] && target=run3
  build=$work/build-$program
  mkdir -p "$build"
  calls=$work/calls-$program
  : > "$calls"
  # No packages to check, so that nothing is installed.
  # Started as a user starts it, from a shell: not as a make inside the make that runs the tests.
  out=$(cd "$source_dir" && env -u MAKELEVEL -u MAKEFLAGS -u MFLAGS CALLS=$calls PATH="$work/bin:$PATH" \
    make "$target" BUILD="$build" PACKAGES= 2>&1)
  grep -q "^started $program " <<< "$out" || fail "make $target did not start $program: $out"
  grep -q "directory" <<< "$out" && fail "make $target printed directory lines: $out"
  grep -q "building everything" <<< "$out" && fail "make $target built everything: $out"
  builds=$(grep -c -- "^cmake --build" "$calls")
  [ "$builds" = 1 ] || fail "make $target ran cmake --build $builds times: $(cat "$calls")"
  grep -q -- "^cmake --build $build .*--target $program$" "$calls" || fail "make $target: $(cat "$calls")"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures make run check(s) failed"
  exit 1
fi
echo "make run and make run3 build only their program"
