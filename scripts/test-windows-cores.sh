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

# The windows preset of CMakePresets.json, with its folder and Wine prefix moved to BUILD-FOLDER.
cmake --preset windows -B "$build" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$root/scripts/wine-run.sh;$build/wineprefix" > /dev/null
cmake --build "$build" -j "$jobs"
built=$(date +%s)

# clang-tidy (.clang-tidy) over the Windows adapters and their tests, which the Linux build does
# not compile (scripts/check-sources.sh checks the rest): clang in mingw-w64's place, with its
# C++ library.
cxx_include=$(echo /usr/lib/gcc/x86_64-w64-mingw32/*-posix/include/c++)
tidy_log=$(mktemp)
tidy_status=0
find src tests -name '*_win32.cpp' -print0 | sort -z |
    xargs -0 -P "$jobs" -n 2 clang-tidy -p "$build" --quiet \
        --header-filter="^$root/(src|tests)/" --extra-arg=--target=x86_64-w64-mingw32 \
        --extra-arg=-isystem"$cxx_include" --extra-arg=-isystem"$cxx_include/x86_64-w64-mingw32" \
        --extra-arg=-isystem"$cxx_include/backward" > "$tidy_log" 2>&1 || tidy_status=1
grep -v '^[0-9]* warnings\{0,1\} generated\.$' "$tidy_log" || true
rm -f "$tidy_log"
tidied=$(date +%s)

# The Wine server the tests start stays a minute for the next program; end it with the tests.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
trap 'WINEPREFIX="$build/wineprefix" "$(dirname "$(readlink -f "$wine")")/wineserver" -k 2> /dev/null || true' EXIT
ctest --test-dir "$build" --output-on-failure -j "$jobs"
echo "Windows cores: built in $((built - start)) s, clang-tidy in $((tidied - built)) s," \
    "tested under Wine in $(($(date +%s) - tidied)) s"
if [ $tidy_status -ne 0 ]; then
    echo "clang-tidy found problems in the Windows sources (above)" >&2
    exit 1
fi
