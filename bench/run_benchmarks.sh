#!/usr/bin/env bash
# Start-up time, memory and idle cost of HeronFarm, side by side with a minimal program that
# shows the same friends login page in one plain QWebEngineView from the same local service.
# Prints the figures and the ratios. Usage: bench/run_benchmarks.sh [idle seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
idle_seconds=${1:-60}
runs=3

cmake -S . -B build -G Ninja > /dev/null
cmake --build build --target heronfarm minimal_webview > /dev/null

[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
if [ -z "${DISPLAY:-}" ]; then
    Xvfb :78 -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    export DISPLAY=:78
    sleep 1
fi

declare -A programs=([heronfarm]="build/src/shell/heronfarm --startup-report" [minimal]="build/bench/minimal_webview")

now_ms() { date +%s%3N; }

# PSS in KiB of a process and all its descendants.
tree_pss() {
    local pids total=0 pid
    pids=$(pstree -pT "$1" 2>/dev/null | grep -o '([0-9]\+)' | tr -d '()' || echo "$1")
    for pid in $pids; do
        local pss
        pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
        total=$((total + ${pss:-0}))
    done
    echo "$total"
}

# CPU ticks (user + system) of one process, and the context switches of all its threads.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Context switches per thread as "tid count" lines; threads that come or go between two samples
# are left out of the difference.
switches() {
    local task
    for task in /proc/"$1"/task/*; do
        awk -v tid="${task##*/}" '/ctxt_switches/ {s += $2} END {print tid, s}' "$task/status" 2>/dev/null || true
    done
}
switch_delta() { awk 'NR == FNR {a[$1] = $2; next} ($1 in a) {d += $2 - a[$1]} END {print d + 0}' "$1" "$2"; }

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# Starts a program with a fresh data directory; sets pid and log.
start() {
    data=$(mktemp -d)
    log=$(mktemp)
    APPDATA=$data ${programs[$1]} $2 > "$log" 2>/dev/null &
    pid=$!
}

stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$data" "$log"
}

declare -A load_ms pss_kib idle_cpu idle_wakeups
for name in heronfarm minimal; do
    loads=()
    psses=()
    for _ in $(seq $runs); do
        started=$(now_ms)
        start "$name" ""
        for _ in $(seq 300); do
            grep -q first-load-epoch-ms "$log" && break
            sleep 0.1
        done
        loaded=$(awk '/first-load-epoch-ms/ {print $2}' "$log")
        loads+=($((loaded - started)))
        sleep 3
        psses+=("$(tree_pss "$pid")")
        stop
    done
    load_ms[$name]=$(printf '%s\n' "${loads[@]}" | median)
    pss_kib[$name]=$(printf '%s\n' "${psses[@]}" | median)

    start "$name" "--minimized"
    sleep 10
    ticks0=$(cpu_ticks "$pid")
    switches "$pid" > "$log.s0"
    sleep "$idle_seconds"
    ticks1=$(cpu_ticks "$pid")
    switches "$pid" > "$log.s1"
    switched=$(switch_delta "$log.s0" "$log.s1")
    rm -f "$log.s0" "$log.s1"
    hz=$(getconf CLK_TCK)
    idle_cpu[$name]=$(awk -v t=$((ticks1 - ticks0)) -v hz="$hz" -v s="$idle_seconds" 'BEGIN {printf "%.3f", 100 * t / hz / s}')
    idle_wakeups[$name]=$(awk -v n="$switched" -v s="$idle_seconds" 'BEGIN {printf "%.1f", n / s}')
    stop
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
printf '%-34s %12s %12s %8s\n' "" "HeronFarm" "minimal" "ratio"
printf '%-34s %12s %12s %8s\n' "start to login page loaded (ms)" "${load_ms[heronfarm]}" "${load_ms[minimal]}" \
    "$(ratio "${load_ms[heronfarm]}" "${load_ms[minimal]}")"
printf '%-34s %12s %12s %8s\n' "PSS with browser processes (KiB)" "${pss_kib[heronfarm]}" "${pss_kib[minimal]}" \
    "$(ratio "${pss_kib[heronfarm]}" "${pss_kib[minimal]}")"
printf '%-34s %12s %12s\n' "idle minimized: CPU (% of a core)" "${idle_cpu[heronfarm]}" "${idle_cpu[minimal]}"
printf '%-34s %12s %12s\n' "idle minimized: wakeups per second" "${idle_wakeups[heronfarm]}" "${idle_wakeups[minimal]}"
echo "(median of $runs starts; idle over ${idle_seconds} s after 10 s settling; wakeups = context switches of the main process's threads)"
