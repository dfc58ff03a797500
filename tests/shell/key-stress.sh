#!/usr/bin/env bash
# The whole program under a stream of farm keys and clicks, as an impatient user gives them: F1,
# F2, F3, F5, F10, clicks into the game pane and now and then a login, 20-150 ms apart and at
# times the same key in a burst, so that a command arrives while another (a form fill, a farm
# switch, a re-login) is still under way. The message boxes the commands show are answered at
# random. The program must never crash, must answer F1/F2 after every round by switching the
# farm in its title, must open no other window, and must end by itself with status 0 when its
# window is closed.
#
# The program is the benchmark's build of it (bench/), whose measurement hooks take the "login"
# command on standard input: the captcha is a picture the script cannot read.
#
# Usage (on a display with a window manager, see tests/support/with-window-manager.sh):
#   key-stress.sh HERONFARM_BENCH ACCOUNT_FILE_WRITER
# HERONFARM_STRESS_SEED replays a run (its seed is printed first); HERONFARM_STRESS_SECONDS sets
# how long the keys go on (default 30).
set -uo pipefail
heronfarm=${1:?usage: key-stress.sh HERONFARM_BENCH ACCOUNT_FILE_WRITER}
writer=${2:?usage: key-stress.sh HERONFARM_BENCH ACCOUNT_FILE_WRITER}
seconds=${HERONFARM_STRESS_SECONDS:-30}
seed=${HERONFARM_STRESS_SEED:-$(($(date +%s%N) % 2147483648))}
echo "key-stress: seed $seed (replay with HERONFARM_STRESS_SEED=$seed)"

# Generous: only a frozen program takes this long to answer a key.
readonly kAnswerDeadlineMs=30000
readonly kStartDeadlineMs=180000
readonly kExitDeadlineMs=20000
readonly kTitleSuffix='Lumo农场云杉社区全屏辅助'

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Two random streams (a linear congruential generator each): the keys and clicks, and the
# answers to message boxes. Boxes come and go with timing, so answering them draws on a stream
# of its own and the keys of a replay stay the same. `r` holds the last number drawn.
key_state=$seed
answer_state=$((seed ^ 0x5bd1e995))
draw_key() {
    key_state=$(((key_state * 1103515245 + 12345) % 2147483648))
    r=$(((key_state >> 16) % $1))
}
draw_answer() {
    answer_state=$(((answer_state * 1103515245 + 12345) % 2147483648))
    r=$(((answer_state >> 16) % $1))
}

now_ms() { now=$((${EPOCHREALTIME//[!0-9]/} / 1000)); }
sleep_ms() {
    local s
    printf -v s '%d.%03d' $(($1 / 1000)) $(($1 % 1000))
    sleep "$s"
}

# The last actions, for the failure report.
recent=()
note() {
    recent+=("$1")
    [ ${#recent[@]} -gt 12 ] && recent=("${recent[@]:1}")
}

fail() {
    echo "key-stress: FAIL (seed $seed): $*" >&2
    [ ${#recent[@]} -gt 0 ] && echo "key-stress: last actions: ${recent[*]}" >&2
    if [ -s "$work/stderr" ]; then
        echo "key-stress: the program's standard error ended with:" >&2
        tail -n 30 "$work/stderr" >&2
    fi
    exit 1
}

# A finished process stays a zombie until waited for, which `kill -0` would take for running.
running() {
    local stat
    read -r stat 2> /dev/null < "/proc/$pid/stat" || return 1
    [[ $stat != *") Z "* ]]
}
require_running() {
    running && return
    wait "$pid"
    local status=$?
    pid=
    fail "the program ended$(describe_status "$status") while $*"
}
describe_status() {
    if (($1 > 128)); then
        echo " by signal SIG$(kill -l $(($1 - 128)))"
    else
        echo " with status $1"
    fi
}

# The windows the window manager manages, as decimal ids.
clients=()
list_clients() {
    local hex
    clients=()
    for hex in $(xprop -root -notype _NET_CLIENT_LIST 2> /dev/null | grep -o '0x[0-9a-f]*'); do
        clients+=($((hex)))
    done
}
listed() {
    local w
    for w in "${clients[@]}"; do [ "$w" = "$1" ] && return 0; done
    return 1
}
title() { xdotool getwindowname "$1" 2> /dev/null; }

# Gives a window the keyboard; false when the window manager did not within 2 s.
activate() {
    local i
    for i in $(seq 40); do
        [ "$(xdotool getactivewindow 2> /dev/null)" = "$1" ] && return 0
        ((i % 10 == 1)) && xdotool windowactivate "$1" 2> /dev/null
        sleep_ms 50
    done
    return 1
}

# Answers each message box with Return or Escape, and closes and records any other window.
declare -A answered=() unexpected=()
boxes=0
handle_windows() {
    local w name answer i
    list_clients
    for w in "${clients[@]}"; do
        [ "$w" = "$main" ] && continue
        name=$(title "$w")
        answer=
        case $name in
        错误 | 提示)
            draw_answer 2
            answer=$([ "$r" = 0 ] && echo Return || echo Escape)
            activate "$w" || continue
            xdotool key "$answer"
            note "answer:$name:$answer"
            ;;
        *)
            [ -z "${unexpected[$w]:-}" ] && echo "key-stress: an unexpected window opened: \"$name\""
            unexpected[$w]=$name
            activate "$w" || continue
            xdotool key Escape
            note "close:$name"
            ;;
        esac
        for i in $(seq 100); do
            list_clients
            listed "$w" || break
            sleep_ms 50
        done
        if listed "$w"; then
            # A box may have been busy: the next call answers it again. Anything else is closed
            # through the window manager.
            [ -z "$answer" ] && activate "$w" && xdotool key alt+F4
            continue
        fi
        if [ -n "$answer" ]; then
            ((boxes += 1))
            answered["$name $answer"]=$((${answered["$name $answer"]:-0} + 1))
        fi
    done
}

# Sends keys to the main window once no box is in the way.
send_keys() {
    handle_windows
    activate "$main" || true  # a box that opened just now takes the key; it is answered next
    xdotool key --delay "$1" "${@:2}"
}

# Liveness: F2 when the friends farm shows, else F1, until the title names the other farm.
checks=0
check_answers() {
    local key want deadline i
    require_running "the keys went on"
    if [[ $(title "$main") == *"好友] - "* ]]; then
        key=F2 want="校友] - "
    else
        key=F1 want="好友] - "
    fi
    note "check:$key"
    now_ms
    deadline=$((now + kAnswerDeadlineMs))
    while ((now < deadline)); do
        require_running "waiting for $key to switch the farm"
        send_keys 12 "$key"
        for i in $(seq 20); do
            [[ $(title "$main") == *"$want"* ]] && {
                ((checks += 1))
                return
            }
            sleep_ms 50
        done
        now_ms
    done
    list_clients
    listed "$main" || fail "the main window has gone"
    fail "the program did not answer $key within $((kAnswerDeadlineMs / 1000)) s: the title is" \
        "still \"$(title "$main")\""
}

# The data directory with three saved accounts, one with a Chinese nickname and password.
mkdir -p "$work/appdata/HeronFarm" "$work/xdg"
user_cfg=$work/appdata/HeronFarm/User.cfg
"$writer" "$user_cfg" 小禾 200900809 580297 麦穗 12345 '秘密pw' Tom 886 'a b&c' ||
    fail "could not write User.cfg"
cp "$user_cfg" "$work/User.cfg.before"

# Started as from a desktop, everything kept in the scratch folder. Qt's fatal messages are
# marked so that the scan below finds them; the browser sandbox needs a user other than root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
mkfifo "$work/commands"
exec 3<> "$work/commands"
APPDATA=$work/appdata XDG_CONFIG_HOME=$work/xdg/config XDG_CACHE_HOME=$work/xdg/cache \
    XDG_DATA_HOME=$work/xdg/data \
    QT_MESSAGE_PATTERN='%{if-category}%{category}: %{endif}%{if-fatal}QT-FATAL: %{endif}%{message}' \
    "$heronfarm" --startup-report < "$work/commands" > "$work/stdout" 2> "$work/stderr" 3>&- &
pid=$!

# The main window once it names a farm, and the friends login page loaded.
main=
now_ms
deadline=$((now + kStartDeadlineMs))
until [ -n "$main" ] && grep -q '^first-load-epoch-ms' "$work/stdout"; do
    require_running "starting"
    now_ms
    ((now < deadline)) || fail "no main window or login page $((kStartDeadlineMs / 1000)) s after the start"
    if [ -z "$main" ]; then
        list_clients
        for w in "${clients[@]}"; do
            [ "$(xdotool getwindowpid "$w" 2> /dev/null)" = "$pid" ] &&
                [[ $(title "$w") == *"$kTitleSuffix"* ]] && main=$w
        done
    fi
    sleep_ms 100
done
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "key-stress: the main window is up (${WIDTH}x$HEIGHT), the login page loaded"
handle_windows

# Rounds of 4-12 actions, each round followed by the liveness check.
keys=(F1 F2 F3 F5 F10)
declare -A sent=()
clicks=0
logins=0
rounds=0
now_ms
end=$((now + seconds * 1000))
while ((now < end)); do
    draw_key 9
    actions=$((4 + r))
    for ((a = 0; a < actions; a++)); do
        require_running "the keys went on"
        draw_key 8
        if ((r == 7)); then
            # The user types the captcha shown and presses 登录 (through the benchmark hook, as
            # the captcha is a picture): the games can then be reached.
            echo login >&3
            note login
            ((logins += 1))
        elif ((r >= 5)); then
            # A click anywhere in the pane below the buttons.
            draw_key $((WIDTH - 20))
            x=$((10 + r))
            draw_key $((HEIGHT - 50))
            y=$((40 + r))
            handle_windows
            xdotool mousemove --window "$main" "$x" "$y" click 1
            note "click:$x,$y"
            ((clicks += 1))
        else
            key=${keys[r]}
            draw_key 5
            count=1
            delay=12
            if ((r == 0)); then
                draw_key 5
                count=$((2 + r))
                draw_key 21
                delay=$((20 + r))
            fi
            burst=()
            for ((i = 0; i < count; i++)); do burst+=("$key"); done
            send_keys "$delay" "${burst[@]}"
            if ((count > 1)); then note "$key×$count"; else note "$key"; fi
            sent[$key]=$((${sent[$key]:-0} + count))
        fi
        draw_key 131
        sleep_ms $((20 + r))
    done
    check_answers
    ((rounds += 1))
    now_ms
done
handle_windows
echo "key-stress: $rounds rounds: keys$(for k in "${keys[@]}"; do printf ' %s×%d' "$k" "${sent[$k]:-0}"; done)," \
    "$clicks clicks, $logins logins; $checks liveness checks passed"
echo "key-stress: pages loaded: $(grep -c '^load [0-9]* [01] login' "$work/stdout") login," \
    "$(grep -c '^load [0-9]* 0 game' "$work/stdout") friends game," \
    "$(grep -c '^load [0-9]* 1 game' "$work/stdout") school-mates game"
echo "key-stress: $boxes boxes answered$(for k in "${!answered[@]}"; do printf '; %s ×%d' "$k" "${answered[$k]}"; done)"

# Closed as its close box does (openbox's Alt+F4); it must end by itself.
require_running "the keys had ended"
activate "$main" || fail "the main window would not take the keyboard to be closed"
xdotool key alt+F4
note "close"
now_ms
deadline=$((now + kExitDeadlineMs))
while running; do
    now_ms
    ((now < deadline)) || fail "the program did not end within $((kExitDeadlineMs / 1000)) s of closing its window"
    list_clients
    # A box shown while closing is answered, and the window closed again.
    if [ ${#clients[@]} -gt 1 ]; then
        handle_windows
        listed "$main" && activate "$main" && xdotool key alt+F4
    fi
    sleep_ms 100
done
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended$(describe_status "$status") after its window was closed"

problems=()
[ ${#unexpected[@]} -eq 0 ] || problems+=("windows other than the 错误 and 提示 boxes opened: ${unexpected[*]}")
fatal=$(grep -E 'ERROR: AddressSanitizer|runtime error:|QT-FATAL: |:FATAL:' "$work/stderr" | head -n 5)
[ -z "$fatal" ] || problems+=("fatal messages on standard error: $fatal")
cmp -s "$user_cfg" "$work/User.cfg.before" || problems+=("User.cfg changed")
[ ${#problems[@]} -eq 0 ] || fail "${problems[*]}"
echo "key-stress: passed (seed $seed)"
