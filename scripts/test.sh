#!/usr/bin/env bash
# test.sh [--quick]
# Builds HeronFarm with its tests and runs them all: the full build under ctest, the source
# checks (clang-format and clang-tidy, scripts/check-sources.sh), the Qt-free core tests again
# with AddressSanitizer and UndefinedBehaviorSanitizer, a short run of every fuzz target, and the
# Qt-free cores built for Windows with their tests run under Wine (scripts/test-windows-cores.sh).
# The builds are the presets of CMakePresets.json, so cmake --preset and ctest --preset share them.
# --quick: the loop while working; the full build, then only its core and ui tests.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
case "${1-}:$#" in
    :0) ;;
    --quick:1) quick=1 ;;
    *)
        echo "usage: $0 [--quick]" >&2
        exit 2
        ;;
esac

scripts/install-dependencies.sh
jobs=$(nproc)

cmake --preset default > /dev/null
cmake --build --preset default -j "$jobs"
if [ $quick -eq 1 ]; then
    ctest --preset quick -j "$jobs"
    exit
fi
ctest --preset default -j "$jobs"

scripts/check-sources.sh build

cmake --preset sanitize > /dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

scripts/fuzz.sh 10

scripts/test-windows-cores.sh
