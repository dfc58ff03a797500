#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# Runs a Windows program under Wine in the Wine prefix PREFIX: the emulator of the Windows cross
# build (CMAKE_CROSSCOMPILING_EMULATOR), through which ctest lists and runs the test cases.
# Headless: no display is used, and the prefix gets neither Mono nor Gecko.
#
# Wine's own background processes (services, device drivers) start with the first program and
# would keep its output open, so that ctest waits for them; they are started here once, on
# their own, with a Wine server that stays for a minute after the last program has ended.
set -euo pipefail
prefix=$1
shift
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
server=$(dirname "$(readlink -f "$wine")")/wineserver
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$prefix"
{
    flock 9  # one starter when ctest runs several programs at once
    # The server holds the lock on "$prefix.server" for as long as it runs. It comes first, so
    # that the making of the prefix runs on it too, not on a server of its own that would stay
    # until the tests end.
    if flock -n "$prefix.server" true; then
        setsid bash -c 'exec 8> "$1.server"; flock 8; exec "$2" --foreground --persistent=60' \
            _ "$prefix" "$server" > /dev/null 2>&1 < /dev/null 9>&- &
        pid=$!
        # Ready when it has made its socket (in its working folder); gone when another server
        # has the prefix already.
        for _ in $(seq 100); do
            [ -S "/proc/$pid/cwd/socket" ] || [ ! -d "/proc/$pid" ] && break
            sleep 0.05
        done
        if [ ! -f "$prefix/system.reg" ]; then
            "$wine" wineboot --init > "$prefix.log" 2>&1 < /dev/null 9>&- ||
                { cat "$prefix.log" >&2; exit 1; }
        fi
        "$wine" cmd /c exit > /dev/null 2>&1 < /dev/null 9>&-
    fi
} 9> "$prefix.lock"
exec "$wine" "$@"
