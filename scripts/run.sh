#!/usr/bin/env bash
# Builds HeronFarm and starts it. Extra arguments go to the program (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DHERONFARM_TESTS=OFF > /dev/null
cmake --build build --target heronfarm

# The browser engine refuses to run as root unless its sandbox is off.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting HeronFarm on a virtual display (Xvfb :77)."
    Xvfb :77 -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    export DISPLAY=:77
    sleep 1
fi
exec_status=0
./build/src/shell/heronfarm "$@" || exec_status=$?
exit $exec_status
