#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs each for the given number of seconds (default 10), starting from the
# seed corpus in fuzz/corpus/<target>/. New inputs found go to build-fuzz/corpus/<target>/, and
# a crashing input is saved in build-fuzz/ and fails the run. A long run: scripts/fuzz.sh 3600
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
jobs=$(nproc)

cmake --preset fuzz > /dev/null  # CMakePresets.json: clang, build-fuzz/
cmake --build --preset fuzz -j "$jobs"

status=0
for seeds in fuzz/corpus/*/; do
    target=$(basename "$seeds")
    found=build-fuzz/corpus/$target
    mkdir -p "$found"
    log=build-fuzz/$target.log
    if "build-fuzz/fuzz/${target}Fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/$target-" -close_fd_mask=3 "$found" "$seeds" > "$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz: $target: ${runs:-?} executions in ${seconds} s, no failure"
    else
        echo "fuzz: $target FAILED; the input is saved as build-fuzz/$target-*:" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit $status
