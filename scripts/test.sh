#!/usr/bin/env bash
# Builds HeronFarm with its tests and runs them all: the full build under ctest, the source
# checks (clang-format and clang-tidy, scripts/check-sources.sh), the Qt-free core tests again
# with AddressSanitizer and UndefinedBehaviorSanitizer, a short run of every fuzz target, and the
# Qt-free cores built for Windows with their tests run under Wine (scripts/test-windows-cores.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DHERONFARM_TESTS=ON > /dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

scripts/check-sources.sh build

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DHERONFARM_CORE_ONLY=ON -DHERONFARM_SANITIZE=ON > /dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

scripts/fuzz.sh 10

scripts/test-windows-cores.sh
