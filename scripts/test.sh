#!/usr/bin/env bash
# Builds HeronFarm with its tests and runs them all: the full build under ctest, the source
# checks (clang-format and clang-tidy, scripts/check-sources.sh), the Qt-free core tests again
# with AddressSanitizer and UndefinedBehaviorSanitizer, a short run of every fuzz target, and the
# Qt-free cores built for Windows with their tests run under Wine (scripts/test-windows-cores.sh).
# The builds are the presets of CMakePresets.json, so cmake --preset and ctest --preset share them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
jobs=$(nproc)

cmake --preset default > /dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

scripts/check-sources.sh build

cmake --preset sanitize > /dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

scripts/fuzz.sh 10

scripts/test-windows-cores.sh
