# Sourced by the window measurements of bench/ (launch.sh, idle_cpu.sh): gives them a display. With DISPLAY
# set, that display is used; otherwise qv_use_display starts a private Xvfb on the first free display number
# from :90, and qv_stop_display (for the script's exit trap) stops it again.

QV_XVFB_PID=

qv_use_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    command -v Xvfb >/dev/null || { echo "no DISPLAY and no Xvfb (apt-get install xvfb)" >&2; return 1; }
    local n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    QV_XVFB_PID=$!
    local tries=0
    until [ -e "/tmp/.X11-unix/X$n" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$QV_XVFB_PID" 2>/dev/null; then
            echo "Xvfb :$n did not start" >&2
            return 1
        fi
        sleep 0.05
    done
    export DISPLAY=":$n"
}

qv_stop_display() {
    if [ -n "$QV_XVFB_PID" ]; then kill "$QV_XVFB_PID" 2>/dev/null || true; fi
}
