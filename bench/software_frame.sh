#!/usr/bin/env bash
# The largest shipped stage in a window on SDL's software renderer: frames a second and CPU milliseconds a
# frame over a measured stretch, after the deal has settled.
#
#   bench/software_frame.sh [--game PATH] [--stage N] [--frames N] [--driver NAME]
#
# --game defaults to build/quorvel; --stage is the 0-based index given to --play (385, the largest stage);
# --driver sets SDL_RENDER_DRIVER (software). Xvfb is started when DISPLAY is unset.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/bench/window_session.sh"
stage=385
frames=600
driver=software
read_options stage frames driver -- "$@"
start_display

work=$(mktemp -d)
trap 'stop_game; stop_display; rm -rf "$work"' EXIT
# The board stands still once dealt, and a still frame is not drawn again: the game is told to draw every
# frame, so what is measured is the cost of drawing this board.
QUORVEL_DRAW_EVERY_FRAME=1 SDL_RENDER_DRIVER=$driver start_game "$work" --play "$stage"

# The deal's animations end well within three seconds.
ask "wait 3"
ticks=$(getconf CLK_TCK)
cpu0=$(cpu_ticks)
t0=$(date +%s%N)
ask "frames $frames"
t1=$(date +%s%N)
cpu1=$(cpu_ticks)
ask "quit" || true

awk -v f="$frames" -v ns=$((t1 - t0)) -v cpu=$((cpu1 - cpu0)) -v hz="$ticks" -v d="$driver" -v s="$stage" 'BEGIN {
    wall = ns / 1e9
    printf "stage %d, %s renderer: %.1f fps, %.2f ms CPU a frame (%d frames in %.2f s)\n",
           s, d, f / wall, cpu / hz * 1000 / f, f, wall
}'
