#!/usr/bin/env bash
# Launch to the first drawn frame in a window: the game against a bare SDL window that draws one line of text
# with SDL_ttf (bench/bare_window.cpp), timed alternately in the same run from exec to the first present. With
# QUORVEL_EXIT_AFTER_FIRST_FRAME set both print the wall-clock time of that present and end right after it.
# Prints the medians and their ratio per renderer, to the present and, as a second figure, to the end of the
# process: ending one that holds a GL driver takes milliseconds of its own (10 to 40 ms more for the game than
# for the bare window here), which are no part of the launch.
#
#   bench/launch.sh [RUNS]          RUNS per program and renderer, default 31
#   BUILD=dir                       where quorvel and bare_window are (default build; `make bench` builds both)
#   RENDERERS="default software"    the SDL_RENDER_DRIVER values to measure; "default" leaves it unset
#
# A display is needed: DISPLAY as it is, else a private Xvfb (bench/window_session.sh). The game runs on a data
# folder of its own that one unmeasured launch has made, so the runs measured are a returning player's.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# The display comes from the window benchmarks' shared part; its default game is replaced below.
# shellcheck source=bench/window_session.sh
. "$here/window_session.sh"
build=${BUILD:-$here/../build}
runs=${1:-31}
renderers=${RENDERERS:-default software}
game=$build/quorvel
bare=$build/bare_window
for program in "$game" "$bare"; do
    [ -x "$program" ] || { echo "no $program: run make bench" >&2; exit 2; }
done

data=$(mktemp -d)
trap 'rm -rf "$data"; stop_display' EXIT
start_display
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export QUORVEL_EXIT_AFTER_FIRST_FRAME=1

# "PRESENT END": milliseconds from exec to the first present and to the end of the program, which ends
# right after it. The shell's clock and the programs' are the same wall clock.
elapsed_ms() {
    local start=$EPOCHREALTIME said
    said=$(timeout 20 "$@" 2>&1 >/dev/null) || { echo "failed or did not show a frame within 20 s: $*" >&2; exit 1; }
    local end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" -v said="$said" 'BEGIN {
        if (!match(said, /first frame shown at [0-9.]+/)) { print "no time of the first frame" > "/dev/stderr"; exit 1 }
        split(substr(said, RSTART, RLENGTH), w, " ")
        printf "%.2f %.2f\n", (w[5] - a) * 1000, (b - a) * 1000
    }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for renderer in $renderers; do
    if [ "$renderer" = default ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER=$renderer; fi
    elapsed_ms "$game" --data-dir "$data" >/dev/null  # the first run makes the data folder
    elapsed_ms "$bare" >/dev/null
    game_times=() bare_times=()
    for ((i = 0; i < runs; i++)); do
        game_times+=("$(elapsed_ms "$game" --data-dir "$data")")
        bare_times+=("$(elapsed_ms "$bare")")
    done
    g=$(printf '%s\n' "${game_times[@]}" | cut -d' ' -f1 | median)
    b=$(printf '%s\n' "${bare_times[@]}" | cut -d' ' -f1 | median)
    ge=$(printf '%s\n' "${game_times[@]}" | cut -d' ' -f2 | median)
    be=$(printf '%s\n' "${bare_times[@]}" | cut -d' ' -f2 | median)
    awk -v r="$renderer" -v g="$g" -v b="$b" -v ge="$ge" -v be="$be" -v n="$runs" 'BEGIN {
        printf "%-9s first frame: game %7.2f ms   bare window %7.2f ms   ratio %.3f", r, g, b, g / b
        printf "   |   to the end: %7.2f ms, %7.2f ms, ratio %.3f   (medians of %d runs)\n", ge, be, ge / be, n
    }'
done
