#!/usr/bin/env bash
# Runs a command on a display of its own with a real window manager: a fresh Xvfb screen of
# 1600 x 1000 with openbox, so that frames, maximizing, stacking and focus behave as on a desktop.
# Both are stopped when the command ends; its exit status is returned.
set -uo pipefail

screen_size=${HERONFARM_TEST_SCREEN:-1600x1000x24}

stop() {
    [ -n "${wm:-}" ] && kill "$wm" 2> /dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2> /dev/null
    wait 2> /dev/null
}
trap stop EXIT

# The first display number that is free; two runs that pick the same one at once find out when
# the loser's Xvfb exits, and it moves on to the next.
started=
for n in $(seq 90 189); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$screen_size" -nolisten tcp > /dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        kill -0 "$xvfb" 2> /dev/null || break
        # Ours only when the lock file names our server.
        if [ "$(tr -d ' ' 2> /dev/null < "/tmp/.X$n-lock")" = "$xvfb" ] &&
            DISPLAY=":$n" xdpyinfo > /dev/null 2>&1; then
            started=$n
            break
        fi
        sleep 0.05
    done
    [ -n "$started" ] && break
    kill "$xvfb" 2> /dev/null
    wait "$xvfb" 2> /dev/null
    xvfb=
done
if [ -z "$started" ]; then
    echo "with-window-manager: could not start Xvfb on a display between :90 and :189" >&2
    exit 1
fi
export DISPLAY=":$started"

# The window manager is ready once it has announced itself on the root window. One that exits
# early (it can lose a race with the new server) is started again.
wm_log=$(mktemp)
ready=
for _ in 1 2 3; do
    openbox --sm-disable > "$wm_log" 2>&1 &
    wm=$!
    for _ in $(seq 200); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; then
            ready=1
            break
        fi
        kill -0 "$wm" 2> /dev/null || break
        sleep 0.05
    done
    [ -n "$ready" ] && break
    kill "$wm" 2> /dev/null
    wait "$wm" 2> /dev/null
    wm=
done
if [ -z "$ready" ]; then
    echo "with-window-manager: openbox did not start on $DISPLAY:" >&2
    cat "$wm_log" >&2
    rm -f "$wm_log"
    exit 1
fi
rm -f "$wm_log"

unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
"$@"
