#!/bin/sh
# Runs one libFuzzer target for a time: run.sh BINARY SECONDS TARGET_DIR WORK_DIR [--fresh]
# It starts from TARGET_DIR/corpus (the seed corpus) and TARGET_DIR/crashes (inputs that broke it once, kept
# so that the fault stays fixed), which are only read. New inputs it finds go to WORK_DIR/corpus and are
# used again by the next run; an input that breaks the target goes to WORK_DIR/crashes. With --fresh (the
# tests) the run starts from the checked-in inputs alone, with a fixed random seed. Prints one line with the
# runs made; on a fault, the report from the log.
set -u
binary=$1 seconds=$2 target=$3 work=$4 fresh=${5:-}
seeds="$target/corpus"
[ -d "$target/crashes" ] && seeds="$seeds $target/crashes"
name=$(basename "$binary")
seed=""
if [ "$fresh" = "--fresh" ]; then
  rm -rf "$work/corpus"
  seed="-seed=1"
fi
mkdir -p "$work/corpus" "$work/crashes"
log="$work/log"
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
  "$binary" $seed -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/crashes/" "$work/corpus" $seeds >"$log" 2>&1
status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
if [ "$status" -ne 0 ]; then
  # The target's own message or the sanitizer's, the frames in this project's code, and where the input went.
  src=$(cd "$(dirname "$0")/.." && pwd)
  grep -a -E "^fuzz: |runtime error|ERROR: |^SUMMARY|Test unit written| $src/[^ ]+:[0-9]+(:[0-9]+)?$" "$log" | head -n 60
  echo "$name: FAULT after ${runs:-?} runs; the input is in $work/crashes/ (log: $log)"
  exit 1
fi
echo "$name: ${runs:-?} runs in $seconds s, no fault ($(ls "$work/corpus" | wc -l) inputs in $work/corpus)"
