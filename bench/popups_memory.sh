#!/usr/bin/env bash
# Resident memory after a session that opens every popup of the menu and of a round, for the software and
# the OpenGL renderer: each popup is opened from its button, looked at for a second and closed with the
# back key, then the memory in use (VmRSS) and the peak (VmHWM) are read.
#
#   bench/popups_memory.sh [--game PATH] [--drivers "software opengl"]
#
# Xvfb is started when DISPLAY is unset; under Xvfb, opengl is Mesa's llvmpipe.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/bench/window_session.sh"
drivers="software opengl"
read_options drivers -- "$@"
start_display

work=$(mktemp -d)
trap 'stop_game; stop_display; rm -rf "$work"' EXIT

# open_close BUTTON: taps BUTTON, waits for the popup's opening, closes it with the back key.
open_close() {
    ask "tap $1"
    ask "wait 1"
    ask "key back"
    ask "wait 0.5"
}

# The popups of the menu, each from the button a player taps.
menu_popups() {
    open_close objButtonMenuOption
    ask "tap objButtonMenuOption"
    ask "wait 1"
    open_close @PlayerInfoManager.ShowTipPopup
    ask "key back"
    open_close objButtonMenuReward
    open_close @PlayerInfoManager.ShowDailyPopup
    open_close @PlayerInfoManager.ShowThemePopup
    open_close @PlayerInfoManager.ShowProfilePopup
    open_close objButtonMenuGallery
    # The stage map, and a chapter's gallery from its page.
    ask "tap @MenuManager.ShowStagePopup"
    ask "wait 1"
    open_close objButtonStagePic
    ask "key back"
    ask "wait 0.5"
    # The quit popup and its more-games popup.
    ask "key back"
    ask "wait 1"
    open_close @MenuManager.ShowCrossPopup
    ask "key back"
    ask "wait 0.5"
}

# The popups of a round: the reward offer, and the pause with its how-to-play, chapter picture and profile.
round_popups() {
    ask "tap objButtonPlay"
    ask "wait 3"
    close_house_ad
    open_close @GameMaster.OnClickedRewardAdButton
    ask "key back"
    ask "wait 1"
    open_close @PlayerInfoManager.ShowTipPopup
    open_close objStagePicButton
    open_close objPauseProfile
    ask "tap objButtonOptionHome"
    ask "wait 2"
    close_house_ad
}

session_memory() {
    local driver=$1 data=$work/$1
    mkdir -p "$data"
    # A first run stores progress far enough on that the item buttons, the chapters' covers and the walls
    # all differ from a new player's, and no lesson covers the round; the second is measured.
    SDL_RENDER_DRIVER=$driver start_game "$data"
    ask "wait 8"
    ask "pref LastStageNum 60"
    ask "quit" || true
    stop_game
    SDL_RENDER_DRIVER=$driver start_game "$data"
    ask "wait 8"  # the splash, the title and the loading sequence
    menu_popups
    round_popups
    local rss hwm
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status")
    hwm=$(peak_kb)
    ask "quit" || true
    stop_game
    awk -v d="$driver" -v r="$rss" -v p="$hwm" \
        'BEGIN { printf "%s: %.1f MB resident after every popup, peak %.1f MB\n", d, r / 1024, p / 1024 }'
}

for driver in $drivers; do
    session_memory "$driver"
done
