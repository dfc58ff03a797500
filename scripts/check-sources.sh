#!/usr/bin/env bash
# Checks the C++ sources: their layout against .clang-format, and clang-tidy (.clang-tidy) over
# every translation unit under src/ and tests/, each finding an error. Needs a configured build
# directory with compile_commands.json (default build/; it must have been built, as the
# generated headers are part of the sources).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
jobs=$(nproc)

status=0

echo "clang-format: checking the layout of src/, tests/, bench/ and fuzz/"
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 clang-format --dry-run --Werror || status=1

# One event loop: the user-interface thread never waits inside a nested loop or a sleep. Only the
# clock's sleep, for the alert sound's worker thread, may block.
echo "one event loop: no nested event loop or sleep in src/"
if grep -rnE 'QEventLoop|processEvents|sendPostedEvents|sleep_for|usleep|[^A-Za-z]Sleep\(' src \
    --include='*.cpp' --include='*.h' |
    grep -vE '^src/common/(Clock\.h|SystemClock_(posix|win32)\.cpp):|^src/popup/AlertSoundWorker\.(h|cpp):'; then
    echo "A nested event loop or a sleep is in src/ (above)." >&2
    status=1
fi

echo "clang-tidy: checking the translation units of src/ and tests/ with $jobs jobs"
if [ ! -f "$build/compile_commands.json" ]; then
    echo "No $build/compile_commands.json: configure and build first." >&2
    exit 1
fi
# clang-tidy counts the warnings it filtered out of system headers on every file; only findings
# are worth reading.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
    grep -E "^$root/(src|tests)/" | sort -u |
    xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet \
        --header-filter="^$root/(src|tests)/" > "$log" 2>&1 || status=1
grep -v '^[0-9]* warnings\{0,1\} generated\.$' "$log" || true

exit $status
