# Sourced by the window benchmarks: a display (Xvfb when DISPLAY is unset) and one game in a window, driven
# line by line through its script on standard input, so each measurement brackets exactly the commands it
# times.

xvfb_pid=
game_pid=
game=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/quorvel

# read_options NAME... -- ARG...: each "--NAME VALUE" among the ARGs sets $NAME, for the NAMEs given (and
# "game"); any other argument stops the script with a message naming it. Then the game must be built.
read_options() {
    local names=" game " name
    while [ "$1" != "--" ]; do names+="$1 "; shift; done
    shift
    while [ $# -gt 0 ]; do
        name=${1#--}
        if [[ $1 != --* || $names != *" $name "* || $# -lt 2 ]]; then
            echo "$(basename "$0"): unknown argument or missing value: \"$1\"" >&2
            exit 2
        fi
        printf -v "$name" '%s' "$2"
        shift 2
    done
    [ -x "$game" ] || { echo "$(basename "$0"): no game at $game (make build first)" >&2; exit 2; }
}

start_display() {
    [ -n "${DISPLAY:-}" ] && return
    command -v Xvfb >/dev/null || { echo "no DISPLAY and no Xvfb" >&2; exit 2; }
    local n
    for n in $(seq 90 120); do
        [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$n"
        local i
        for i in $(seq 50); do
            [ -e /tmp/.X11-unix/X$n ] && return
            sleep 0.1
        done
        echo "Xvfb did not start on :$n" >&2
        exit 2
    done
    echo "no free display number for Xvfb" >&2
    exit 2
}

stop_display() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
}

# start_game DATA_DIR ARGS...: the game in a 450x800 window with a fresh data folder, seeded, reading its
# script from this shell.
start_game() {
    local data=$1
    shift
    coproc GAME { exec "$game" --window 450x800 --seed 1 --data-dir "$data" --script - "$@" 2>"$data/stderr"; }
    game_pid=$GAME_PID
}

# ask LINE: sends one script command and leaves the game's one-line answer in $answer; fails on an error
# answer. It runs in this shell, never in a pipe or $(...): the game's pipes are not handed to subshells.
answer=
ask() {
    echo "$1" >&"${GAME[1]}"
    if ! IFS= read -r answer <&"${GAME[0]}"; then
        echo "the game ended during \"$1\"" >&2
        return 1
    fi
    case $answer in
        *'"ok":true'* | *'"ok": true'*) ;;
        *) echo "\"$1\" answered $answer" >&2; return 1 ;;
    esac
}

# Closes the interstitial a round's start or end may bring up; it offers its close button after five seconds.
close_house_ad() {
    # The overlay exists once the first interstitial has been shown.
    ask "dump HouseAdOverlay" 2>/dev/null || return 0
    if [[ $answer == *'"activeInHierarchy":true'* ]]; then
        ask "wait 5.5"
        ask "tap buttonHouseAdClose"
        ask "wait 1"
    fi
}

# The game's user and system CPU time so far, in clock ticks.
cpu_ticks() {
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$game_pid/stat"
}

# The game's peak resident memory so far, in kB.
peak_kb() {
    awk '/^VmHWM:/ { print $2 }' "/proc/$game_pid/status"
}

stop_game() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=
    fi
}
