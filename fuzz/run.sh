#!/bin/sh
# Runs one libFuzzer target for a time: run.sh BINARY SECONDS SEED_CORPUS WORK_DIR [--fresh]
# New inputs it finds go to WORK_DIR/corpus (the seed corpus in the source tree is only read) and are used
# again by the next run; an input that breaks the target goes to WORK_DIR/crashes. With --fresh (the tests)
# the run starts from the seed corpus alone, with a fixed random seed. Prints one line with the runs made; on
# a fault, the report from the log.
set -u
binary=$1 seconds=$2 seeds=$3 work=$4 fresh=${5:-}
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
  -artifact_prefix="$work/crashes/" "$work/corpus" "$seeds" >"$log" 2>&1
status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
if [ "$status" -ne 0 ]; then
  # From the target's own message or the sanitizer's report to the input it saved.
  sed -n '/^fuzz: \|ERROR: \|runtime error\|^==[0-9]*==/,/^Test unit written/p' "$log" | head -n 80
  echo "$name: FAULT after ${runs:-?} runs; the input is in $work/crashes/ (log: $log)"
  exit 1
fi
echo "$name: ${runs:-?} runs in $seconds s, no fault ($(ls "$work/corpus" | wc -l) inputs in $work/corpus)"
