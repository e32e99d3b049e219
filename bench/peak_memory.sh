#!/usr/bin/env bash
# Peak resident memory (VmHWM) over 30 rounds in a window, for the software and the OpenGL renderer: from the
# menu, each round sets the next stage further on, plays it from the menu's play button, lets the deal
# settle, and goes home through the pause popup.
#
#   bench/peak_memory.sh [--game PATH] [--rounds N] [--drivers "software opengl"] [--baseline "COMMAND"]
#
# --baseline runs COMMAND (a program that opens its own window) under each driver the same way and reports
# its peak beside the game's. Xvfb is started when DISPLAY is unset; under Xvfb, opengl is Mesa's llvmpipe.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/bench/window_session.sh"
rounds=30
drivers="software opengl"
baseline=
read_options rounds drivers baseline -- "$@"
start_display

work=$(mktemp -d)
trap 'stop_game; stop_display; rm -rf "$work"' EXIT

game_peak() {
    local driver=$1 data=$work/$1 round
    mkdir -p "$data"
    SDL_RENDER_DRIVER=$driver start_game "$data"
    ask "wait 8"  # the splash, the title and the loading sequence
    for round in $(seq 0 $((rounds - 1))); do
        # Stages a chapter apart, so rounds show different skins, backgrounds and texts.
        ask "pref LastStageNum $((20 + round * 20))"
        ask "tap objButtonPlay"
        ask "wait 3"
        close_house_ad  # some stages open with one
        ask "key back"
        ask "wait 1"  # the pause popup opens
        ask "tap objButtonOptionHome"
        ask "wait 2"
        close_house_ad
    done
    local kb
    kb=$(peak_kb)
    ask "quit" || true
    stop_game
    echo "$kb"
}

baseline_peak() {
    local driver=$1 pid kb=0
    SDL_RENDER_DRIVER=$driver bash -c "exec $baseline" 2>&1 &
    pid=$!
    # The bare program has no script to answer: its peak is read for three seconds (it draws its one frame
    # at once), then it is closed, unless it ended first.
    for _ in $(seq 15); do
        kill -0 "$pid" 2>/dev/null || break
        kb=$(awk -v k="$kb" '/^VmHWM:/ { print ($2 > k ? $2 : k) }' "/proc/$pid/status" 2>/dev/null || echo "$kb")
        sleep 0.2
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$kb"
}

for driver in $drivers; do
    kb=$(game_peak "$driver")
    line=$(awk -v d="$driver" -v kb="$kb" -v r="$rounds" 'BEGIN { printf "%s: peak %.1f MB over %d rounds", d, kb / 1024, r }')
    if [ -n "$baseline" ]; then
        base=$(baseline_peak "$driver")
        line+=$(awk -v kb="$kb" -v b="$base" 'BEGIN { printf "; baseline %.1f MB (%.2fx)", b / 1024, (b > 0 ? kb / b : 0) }')
    fi
    echo "$line"
done
