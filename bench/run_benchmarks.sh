#!/usr/bin/env bash
# Start-up time, memory, idle cost, the Flash movie, farm switches and reminder delay of
# HeronFarm, side by side with a minimal program that shows the same friends login page in one
# plain QWebEngineView from the same local service (bench/MinimalWebView.cpp). The two run
# interleaved, run by run, and the table gives the median of the runs with the ratio to the
# minimal program where it has the figure too. A second yardstick is Chromium (Debian's
# `chromium`, when installed) showing the friends movie with the program's own Ruffle files in a
# page of the pane's size (bench/yardstick_page.py, passing the movie through from the stand-in
# service heronfarm-localservice); it runs after the two in each run, and only its movie figures
# are taken.
#
# Usage: bench/run_benchmarks.sh [--smoke] [--runs N] [--idle SECONDS] [--build DIR] [SECONDS]
#   --smoke   one run with 2 s of idle: proves the script works; its figures mean little
#   --runs    runs of each program (default 5)
#   --idle    seconds of each idle measurement, shown and minimized (default 30; also positional)
#   --build   the build directory holding both programs (default build; built when missing)
# HeronFarm runs as bench/heronfarm-bench of the build: the program itself with the measurement
# hooks of bench/MeasurementHooks.h, which print what happens and take commands on stdin.
# The minimized start goes into the tray when `trayer` is installed (it then provides one).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
idle_seconds=30
settle_seconds=5
build=build
while [ $# -gt 0 ]; do
    case "$1" in
    --smoke) runs=1 idle_seconds=2 settle_seconds=2 ;;
    --runs) runs=$2; shift ;;
    --idle) idle_seconds=$2; shift ;;
    --build) build=$2; shift ;;
    [0-9]*) idle_seconds=$1 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
    shift
done

service="$build/src/localservice/heronfarm-localservice"
if [ ! -x "$build/bench/heronfarm-bench" ] || [ ! -x "$build/bench/minimal_webview" ] ||
    [ ! -x "$service" ]; then
    cmake -S . -B "$build" -G Ninja > /dev/null
    cmake --build "$build" --target heronfarm-bench minimal_webview heronfarm-localservice > /dev/null
fi

[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
work=$(mktemp -d)
pids_to_end=()
cleanup() {
    local p
    for p in "${pids_to_end[@]}"; do kill "$p" 2> /dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
# A display of its own, so that nothing else draws or takes the focus during the runs.
for display in $(seq 78 99); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
done
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
pids_to_end+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

heronfarm="$build/bench/heronfarm-bench"
minimal="$build/bench/minimal_webview"
now_ms() { date +%s%3N; }

# The process and all its descendants.
tree_pids() { pstree -pT "$1" 2> /dev/null | grep -o '([0-9]\+)' | tr -d '()' || echo "$1"; }

# PSS in KiB of a process tree.
tree_pss() {
    local total=0 pid pss
    for pid in $(tree_pids "$1"); do
        pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2> /dev/null || echo 0)
        total=$((total + ${pss:-0}))
    done
    echo "$total"
}

# "pid cpu-ticks" for each process of a tree, then "t<tid> context-switches" for each thread.
tree_sample() {
    local pid task
    for pid in $(tree_pids "$1"); do
        awk -v pid="$pid" '{print pid, $14 + $15}' "/proc/$pid/stat" 2> /dev/null || true
        for task in /proc/"$pid"/task/*; do
            awk -v tid="t${task##*/}" '/ctxt_switches/ {s += $2} END {print tid, s}' \
                "$task/status" 2> /dev/null || true
        done
    done
}

# Idle figures of a tree over idle_seconds: "cpu-percent-of-a-core wakeups-per-second". Processes
# and threads that come or go between the samples are left out.
measure_idle() {
    tree_sample "$1" > "$work/s0"
    sleep "$idle_seconds"
    tree_sample "$1" > "$work/s1"
    awk -v hz="$(getconf CLK_TCK)" -v s="$idle_seconds" '
        NR == FNR {a[$1] = $2; next}
        ($1 in a) {if ($1 ~ /^t/) w += $2 - a[$1]; else c += $2 - a[$1]}
        END {printf "%.3f %.1f\n", 100 * c / hz / s, w / s}' "$work/s0" "$work/s1"
}

# Starts a program with a fresh data directory; sets pid, data, log and started.
# HeronFarm reads its commands from a pipe held open on file descriptor 3.
start() {
    local name=$1
    shift
    data=$(mktemp -d "$work/data.XXXX")
    log="$data/log"
    : > "$log"
    if [ "$name" = heronfarm ]; then
        mkdir -p "$data/HeronFarm"
        [ -n "${reminder_line:-}" ] && printf '%s\r\n' "$reminder_line" > "$data/HeronFarm/TimerSet.cfg"
        rm -f "$work/in"
        mkfifo "$work/in"
        exec 3<> "$work/in"
        started=$(now_ms)
        APPDATA=$data $heronfarm "$@" < "$work/in" > "$log" 2> /dev/null &
    else
        started=$(now_ms)
        APPDATA=$data $minimal "$@" < /dev/null > "$log" 2> /dev/null &
    fi
    pid=$!
}

stop() {
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    exec 3>&- 2> /dev/null || true
    rm -rf "$data"
}

send() { echo "$1" >&3; }

# Waits up to 60 s for a report line matching the pattern after the given number of lines that
# matched before; prints its time (epoch ms), or nothing on timeout.
wait_for() {
    local pattern=$1 skip=${2:-0} line
    for _ in $(seq 600); do
        line=$(grep -E "$pattern" "$log" | sed -n "$((skip + 1))p")
        if [ -n "$line" ]; then
            awk '{print $2}' <<< "$line"
            return
        fi
        sleep 0.1
    done
}
matches() { grep -cE "$1" "$log" || true; }

# One figure per file in $work/figures, a value per run.
record() { [ -n "$3" ] && echo "$3" >> "$work/figures/$1.$2"; return 0; }
elapsed() { [ -n "$2" ] && echo $(($2 - $1)); return 0; }
mkdir -p "$work/figures"

login_friends='^(first-load|load [0-9]+ 0 login)'
friends_game='^load [0-9]+ 0 game'
school_game='^load [0-9]+ 1 game'

# Chromium as the second yardstick: the stand-in service and the page server run for the whole
# benchmark, each Chromium start gets a fresh profile. It may reach 127.0.0.1 only: every other
# name fails to resolve, and the flags turn off its own background traffic.
chromium=
if command -v chromium > /dev/null; then
    chromium=$(command -v chromium)
    "$service" > "$work/service.out" 2> /dev/null &
    pids_to_end+=($!)
    for _ in $(seq 50); do [ -s "$work/service.out" ] && break; sleep 0.1; done
    service_port=$(head -n 1 "$work/service.out" | sed 's/.*://')
    page_log="$work/page.log"
    : > "$page_log"
    python3 bench/yardstick_page.py "$build/src/shell/ruffle" "$service_port" \
        imgcache.lumo.example "$work/page.port" "$page_log" &
    pids_to_end+=($!)
    for _ in $(seq 50); do [ -s "$work/page.port" ] && break; sleep 0.1; done
    page_port=$(cat "$work/page.port")
    movie_page="http://127.0.0.1:$page_port/movie.html"
fi
chromium_flags=(--no-sandbox --no-first-run --no-default-browser-check
    --disable-background-networking --disable-component-update --disable-sync
    --disable-default-apps --disable-breakpad --disable-domain-reliability
    --disable-client-side-phishing-detection --no-pings --password-store=basic
    # The movie's own loads from the game host reach the page's server, which passes them on.
    --host-resolver-rules="MAP farm.space.lumo.example 127.0.0.1:${page_port:-9}, MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"
    # The program's game panes play sound without a click too.
    --autoplay-policy=no-user-gesture-required
    # 926 x 647 inside, the friends pane of the program's first window; the movie takes it
    # less 5 pixels of width (the page's style), as the program fits it.
    --window-position=0,0 --window-size=926,703)

# Waits up to 60 s for the given number of movies drawn in Chromium; prints the last one's line.
wait_for_drawn() {
    local count=$1 line
    for _ in $(seq 600); do
        line=$(grep '^drawn ' "$page_log" | sed -n "${count}p")
        if [ -n "$line" ]; then
            echo "$line"
            return
        fi
        sleep 0.1
    done
}

# One Chromium run: the movie page, memory and idle with the movie still, a second window, both
# minimized.
measure_chromium() {
    local profile pid drawn before
    profile=$(mktemp -d "$work/chromium.XXXX")
    before=$(grep -c '^drawn ' "$page_log" || true)
    "$chromium" "${chromium_flags[@]}" --user-data-dir="$profile" --app="$movie_page" \
        > /dev/null 2>&1 &
    pid=$!
    drawn=$(wait_for_drawn $((before + 1)))
    if [ -n "$drawn" ]; then
        # The page reports the milliseconds from its load event to the movie loaded.
        record movie_page_ms chromium "$(awk '$3 >= 0 {print $3}' <<< "$drawn")"
        sleep "$settle_seconds"
        record pss_friends chromium "$(tree_pss "$pid")"
        read -r cpu wakeups <<< "$(measure_idle "$pid")"
        record idle_movie_cpu chromium "$cpu"
        record idle_movie_wakeups chromium "$wakeups"
        # A second window of the same browser with the movie again (the second farm's movie
        # needs a login the page cannot give).
        timeout 30 "$chromium" "${chromium_flags[@]}" --user-data-dir="$profile" \
            --app="$movie_page" > /dev/null 2>&1 || true
        if [ -n "$(wait_for_drawn $((before + 2)))" ]; then
            sleep "$settle_seconds"
            record pss_both chromium "$(tree_pss "$pid")"
            # Both windows minimized. Minimizing needs a window manager; the programs run
            # without one, so one manages Chromium's windows for this figure only.
            openbox > /dev/null 2>&1 &
            local wm=$! window minimized=0
            sleep 1
            for window in $(xdotool search --onlyvisible --class chromium 2> /dev/null); do
                xdotool windowminimize "$window" 2> /dev/null && minimized=$((minimized + 1))
            done
            if [ "$minimized" -ge 2 ]; then
                sleep "$settle_seconds"
                read -r cpu wakeups <<< "$(measure_idle "$pid")"
                record idle_movies_minimized_cpu chromium "$cpu"
                record idle_movies_minimized_wakeups chromium "$wakeups"
            fi
            kill "$wm" 2> /dev/null || true
            wait "$wm" 2> /dev/null || true
        fi
    fi
    kill $(tree_pids "$pid") 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    rm -rf "$profile"
}

# With a host for tray icons, a minimized HeronFarm goes into the tray.
tray=none
if command -v trayer > /dev/null; then tray=trayer; fi

for run in $(seq "$runs"); do
    for name in heronfarm minimal; do
        # Shown: start, login page, memory, idle on the login page, then the two farms.
        reminder_line=
        start "$name"
        # The minimal program reports no window shown: its view shows with its page.
        [ "$name" = heronfarm ] &&
            record shown_ms "$name" "$(elapsed "$started" "$(wait_for '^window-shown')")"
        record login_ms "$name" "$(elapsed "$started" "$(wait_for "$login_friends")")"
        sleep "$settle_seconds"
        record pss_login "$name" "$(tree_pss "$pid")"
        read -r cpu wakeups <<< "$(measure_idle "$pid")"
        record idle_shown_cpu "$name" "$cpu"
        record idle_shown_wakeups "$name" "$wakeups"
        if [ "$name" = heronfarm ]; then
            sent=$(now_ms)
            send login
            send watch-movie
            if [ -n "$(wait_for "$friends_game")" ]; then
                # The friends game is a Flash movie played by the emulator.
                playing=$(wait_for '^movie-playing')
                record movie_ms "$name" "$(elapsed "$sent" "$playing")"
                record movie_page_ms "$name" "$(elapsed "$(wait_for "$friends_game")" "$playing")"
                sleep "$settle_seconds"
                record pss_friends "$name" "$(tree_pss "$pid")"
                read -r cpu wakeups <<< "$(measure_idle "$pid")"
                record idle_movie_cpu "$name" "$cpu"
                record idle_movie_wakeups "$name" "$wakeups"
                sent=$(now_ms)
                send "click Button2"
                record f2_first_ms "$name" "$(elapsed "$sent" "$(wait_for "$school_game")")"
                sleep "$settle_seconds"
                record pss_both "$name" "$(tree_pss "$pid")"
                send "click Button1"
                sleep 1
                # Both farms are at their games now: F2 only shows the school-mates pane.
                before=$(matches '^clicked [0-9]+ Button2')
                sent=$(now_ms)
                send "click Button2"
                record f2_second_ms "$name" "$(elapsed "$sent" "$(wait_for '^clicked [0-9]+ Button2' "$before")")"
                # Both movies loaded and nobody sees them: they rest.
                send minimize
                # Called bare, not in $(...): errexit would end the script at its first empty look.
                wait_for '^minimized' > /dev/null || true
                sleep "$settle_seconds"
                read -r cpu wakeups <<< "$(measure_idle "$pid")"
                record idle_movies_minimized_cpu "$name" "$cpu"
                record idle_movies_minimized_wakeups "$name" "$wakeups"
            fi
        fi
        stop

        # Minimized (into the tray when there is one): start, idle, then a reminder pops up.
        # The reminder is due a whole second well after the idle measurement.
        due_ms=$((($(now_ms) / 1000 + settle_seconds + idle_seconds + 10) * 1000))
        reminder_line="$(date -d "@$((due_ms / 1000))" +%-H:%M:%S)	0	1	bench"
        if [ "$tray" = trayer ]; then
            trayer --edge bottom --align right --widthtype pixel --width 100 > /dev/null 2>&1 &
            tray_pid=$!
            pids_to_end+=("$tray_pid")
            sleep 0.5
        fi
        start "$name" --minimized
        record minimized_login_ms "$name" "$(elapsed "$started" "$(wait_for "$login_friends")")"
        sleep "$settle_seconds"
        read -r cpu wakeups <<< "$(measure_idle "$pid")"
        record idle_minimized_cpu "$name" "$cpu"
        record idle_minimized_wakeups "$name" "$wakeups"
        if [ "$name" = heronfarm ]; then
            record popup_delay_ms "$name" "$(elapsed "$due_ms" "$(wait_for '^popup-shown')")"
        fi
        stop
        if [ "$tray" = trayer ]; then
            kill "$tray_pid" 2> /dev/null || true
            wait "$tray_pid" 2> /dev/null || true
        fi
    done
    if [ -n "$chromium" ]; then measure_chromium; fi
done

median() {
    [ -s "$1" ] || { echo "-"; return; }
    sort -n "$1" | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'
}
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b <= 0) print "-"; else printf "%.2f", a / b}'
}
row() {
    local label=$1 figure=$2 ours theirs browser
    ours=$(median "$work/figures/$figure.heronfarm")
    theirs=$(median "$work/figures/$figure.minimal")
    browser=$(median "$work/figures/$figure.chromium")
    printf '| %-56s | %9s | %9s | %6s | %9s | %6s |\n' "$label" "$ours" "$theirs" \
        "$(ratio "$ours" "$theirs")" "$browser" "$(ratio "$ours" "$browser")"
}
printf '| %-56s | %9s | %9s | %6s | %9s | %6s |\n' figure HeronFarm minimal ratio Chromium ratio
printf '|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' $(seq 58))" ----------- ----------- \
    -------- ----------- --------
row "start -> window shown (ms)" shown_ms
row "start -> login page loaded (ms)" login_ms
row "start minimized ($tray tray) -> login page (ms)" minimized_login_ms
row "PSS of the process tree, login page (KiB)" pss_login
row "login -> friends movie playing (ms)" movie_ms
row "movie page loaded -> movie playing (ms)" movie_page_ms
row "PSS with the friends movie playing (KiB)" pss_friends
row "PSS with two movies (KiB; Chromium: two windows)" pss_both
row "idle shown: CPU (% of a core, tree)" idle_shown_cpu
row "idle shown: wakeups per second (tree)" idle_shown_wakeups
row "idle shown, movie still: CPU (% of a core, tree)" idle_movie_cpu
row "idle shown, movie still: wakeups per second (tree)" idle_movie_wakeups
row "idle minimized: CPU (% of a core, tree)" idle_minimized_cpu
row "idle minimized: wakeups per second (tree)" idle_minimized_wakeups
row "both movies loaded, minimized: CPU (% of a core, tree)" idle_movies_minimized_cpu
row "both movies loaded, minimized: wakeups per second" idle_movies_minimized_wakeups
row "F2 first time -> school-mates game (ms)" f2_first_ms
row "F2 second time -> command done (ms)" f2_second_ms
row "reminder due second -> popup shown (ms)" popup_delay_ms
missing=0
for figure in shown_ms login_ms minimized_login_ms pss_login movie_ms movie_page_ms pss_friends idle_movie_cpu \
    idle_movie_wakeups pss_both idle_shown_cpu \
    idle_shown_wakeups idle_minimized_cpu idle_minimized_wakeups idle_movies_minimized_cpu \
    idle_movies_minimized_wakeups f2_first_ms f2_second_ms \
    popup_delay_ms; do
    [ -s "$work/figures/$figure.heronfarm" ] || missing=$((missing + 1))
done
echo "(median of $runs interleaved runs; idle over $idle_seconds s after $settle_seconds s;" \
    "wakeups = context switches of all threads of the tree)"
[ -n "$chromium" ] || echo "(chromium is not installed: its column is empty)"
if [ "$missing" -gt 0 ]; then
    echo "$missing figures of HeronFarm could not be measured" >&2
    exit 1
fi
