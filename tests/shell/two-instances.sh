#!/usr/bin/env bash
# Two instances of the whole program side by side on one data directory: each stores a value in
# the login page's local storage and a lasting cookie, both end, and the next two starts (first
# and second again) find each its own value; the cookie databases are sound afterwards.
#
# The program is the benchmark's build of it (bench/), whose measurement hooks take the "store"
# and "read" commands on standard input.
#
# Usage (on a display, see tests/support/with-window-manager.sh):
#   two-instances.sh HERONFARM_BENCH
set -uo pipefail
heronfarm=${1:?usage: two-instances.sh HERONFARM_BENCH}

# Generous: only a frozen program takes this long.
readonly kStartDeadlineS=180
readonly kAnswerDeadlineS=30
readonly kExitDeadlineS=30

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -KILL "$p" 2> /dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "two-instances: FAIL: $*" >&2
    for f in "$work"/*.stderr; do
        [ -s "$f" ] || continue
        echo "two-instances: $(basename "$f") ended with:" >&2
        tail -n 15 "$f" >&2
    done
    exit 1
}

# Waits until the instance's output has a line matching the pattern.
await() { # name pattern seconds what
    local deadline=$((SECONDS + $3))
    until grep -q "$2" "$work/$1.stdout"; do
        ((SECONDS < deadline)) || fail "$1: $4 not within $3 s"
        sleep 0.1
    done
}

# Starts an instance named $1, its commands read from a pipe on descriptor $2, and waits for the
# friends login page.
start() {
    local name=$1 fd=$2
    mkfifo "$work/$name.commands"
    eval "exec $fd<> \"\$work/\$name.commands\""
    APPDATA=$work/appdata XDG_CONFIG_HOME=$work/xdg/config XDG_CACHE_HOME=$work/xdg/cache \
        XDG_DATA_HOME=$work/xdg/data XDG_RUNTIME_DIR=$work/runtime \
        "$heronfarm" < "$work/$name.commands" > "$work/$name.stdout" 2> "$work/$name.stderr" 3>&- 4>&- &
    pids+=($!)
    eval "${name}_pid=$!"
    await "$name" '^load [0-9]* 0 login' "$kStartDeadlineS" "the login page"
}

send() { # fd command
    echo "$2" >&"$1"
}

# Ends an instance as the session's end does, and waits for it.
stop() { # name
    local pid_var="${1}_pid"
    local pid=${!pid_var}
    kill -TERM "$pid"
    local deadline=$((SECONDS + kExitDeadlineS))
    while kill -0 "$pid" 2> /dev/null && [[ $(< "/proc/$pid/stat") != *") Z "* ]]; do
        ((SECONDS < deadline)) || fail "$1 did not end within $kExitDeadlineS s"
        sleep 0.1
    done
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "$1 ended with status $status"
}

mkdir -p "$work/appdata/HeronFarm" "$work/xdg" "$work/runtime"
chmod 700 "$work/runtime"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

# The first instance, then a second beside it; each stores its value.
start first 3
send 3 "store first-value"
await first '^stored [0-9]* first-value' "$kAnswerDeadlineS" "the stored value"
start second 4
send 4 "store second-value"
await second '^stored [0-9]* second-value' "$kAnswerDeadlineS" "the stored value"
stop second
stop first
exec 3>&- 4>&-
rm -f "$work"/*.commands
mv "$work/first.stdout" "$work/first-run.stdout"
mv "$work/second.stdout" "$work/second-run.stdout"

# Started again the same way: each finds its own value.
start first 3
start second 4
send 3 "read"
send 4 "read"
await first '^read ' "$kAnswerDeadlineS" "the read value"
await second '^read ' "$kAnswerDeadlineS" "the read value"
first_read=$(grep '^read ' "$work/first.stdout" | cut -d' ' -f3-)
second_read=$(grep '^read ' "$work/second.stdout" | cut -d' ' -f3-)
stop second
stop first

problems=()
[ "$first_read" = "first-value first-value" ] ||
    problems+=("the first instance read \"$first_read\" (storage and cookie)")
[ "$second_read" = "second-value second-value" ] ||
    problems+=("the second instance read \"$second_read\" (storage and cookie)")
checked=0
while IFS= read -r -d '' cookies; do
    result=$(sqlite3 -readonly "$cookies" 'PRAGMA integrity_check;' 2>&1)
    [ "$result" = "ok" ] || problems+=("$cookies: $result")
    checked=$((checked + 1))
done < <(find "$work/appdata/HeronFarm" -name Cookies -type f -print0)
[ "$checked" -gt 0 ] || problems+=("no cookie database was written")

if [ ${#problems[@]} -gt 0 ]; then
    printf 'two-instances: %s\n' "${problems[@]}" >&2
    fail "${#problems[@]} problem(s)"
fi
echo "two-instances: each instance kept its own value; $checked cookie database(s) sound"
