#!/usr/bin/env bash
# test-windows-cores.sh [BUILD-FOLDER]
# Builds the Qt-free core libraries and their tests for 64-bit Windows with mingw-w64
# (cmake/mingw-w64-x86_64.cmake, GoogleTest compiled from Debian's sources) into BUILD-FOLDER
# (default build-windows/) and runs every test case under Wine through ctest, in a Wine prefix of
# the build's own (BUILD-FOLDER/wineprefix, made on first use; see scripts/wine-run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath -m "${1:-build-windows}")
jobs=$(nproc)
start=$(date +%s)

cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DHERONFARM_CORE_ONLY=ON -DHERONFARM_TESTS=ON \
    -DHERONFARM_GTEST_SOURCE_DIR=/usr/src/googletest \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$root/scripts/wine-run.sh;$build/wineprefix" > /dev/null
cmake --build "$build" -j "$jobs"
built=$(date +%s)

# The Wine server the tests start stays a minute for the next program; end it with the tests.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
trap 'WINEPREFIX="$build/wineprefix" "$(dirname "$(readlink -f "$wine")")/wineserver" -k 2> /dev/null || true' EXIT
ctest --test-dir "$build" --output-on-failure -j "$jobs"
echo "Windows cores: built in $((built - start)) s, tested under Wine in $(($(date +%s) - built)) s"
