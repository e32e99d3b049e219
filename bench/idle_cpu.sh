#!/usr/bin/env bash
# CPU while the menu sits idle: the game in a window, left alone on its menu once the loading is over, and
# the share of one core it takes (utime + stime of /proc/PID/stat) over a stretch. It also tells whether the
# window's picture stayed the same meanwhile, so a figure is never taken over an animation by mistake.
#
#   bench/idle_cpu.sh [SECONDS]     the measured stretch, default 10
#   BUILD=dir                       where quorvel is (default build)
#   RENDERERS="software default"    the SDL_RENDER_DRIVER values to measure; "default" leaves it unset
#
# A display is needed: DISPLAY as it is, else a private Xvfb (bench/window_session.sh). Each run starts on a
# data folder of its own, as a first run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# The display comes from the window benchmarks' shared part; its default game is replaced below.
# shellcheck source=bench/window_session.sh
. "$here/window_session.sh"
build=${BUILD:-$here/../build}
seconds=${1:-10}
renderers=${RENDERERS:-software default}
game=$build/quorvel
[ -x "$game" ] || { echo "no $game: run make build" >&2; exit 2; }
command -v xwd >/dev/null || { echo "xwd is needed to watch the window (apt-get install x11-apps)" >&2; exit 2; }

data=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$data"; stop_display' EXIT
start_display
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
ticks_per_second=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# A fingerprint of what the window shows now.
picture() { xwd -silent -name Quorvel 2>/dev/null | md5sum | cut -d' ' -f1; }

for renderer in $renderers; do
    if [ "$renderer" = default ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER=$renderer; fi
    rm -rf "${data:?}"/*
    "$game" --data-dir "$data" >/dev/null 2>&1 &
    pid=$!

    # Idle once the picture has held for two seconds (the splash, the title and the loading are over).
    still=0 last= waited=0
    while [ "$still" -lt 2 ]; do
        sleep 1
        waited=$((waited + 1))
        kill -0 "$pid" 2>/dev/null || { echo "the game ended before its menu came up" >&2; exit 1; }
        [ "$waited" -gt 60 ] && { echo "$renderer: the window never stood still within 60 s" >&2; exit 1; }
        now=$(picture)
        if [ -n "$now" ] && [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; fi
        last=$now
    done

    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    moved=$([ "$(picture)" = "$last" ] && echo "the picture stayed still" || echo "THE PICTURE CHANGED")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    awk -v r="$renderer" -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" -v m="$moved" \
        'BEGIN { printf "%-9s idle menu: %5.1f%% of a core over %d s (%s)\n", r, 100 * t / hz / s, s, m }'
done
