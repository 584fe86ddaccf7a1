#!/usr/bin/env bash
# Runs a test program on its own virtual X server (Xvfb, one 1920 x 1080
# screen of 24 bits; the server picks a free display number itself) with
# the xcb platform, and ends the server afterwards. Passes the program's
# exit code on. Exit code 77 (skipped) when Xvfb is missing.
#
#   run_under_xvfb.sh PROGRAM [ARGUMENTS...]
set -uo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed; skipped"
    exit 77
fi
work=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
stop_server() {
    kill -TERM "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$work"
}
for _ in $(seq 1 100); do
    if [ -s "$work/display" ]; then
        break
    fi
    if ! kill -0 "$server" 2>/dev/null; then
        echo "Xvfb did not start:"
        cat "$work/server.log"
        rm -rf "$work"
        exit 1
    fi
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb gave no display number"
    stop_server
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
timeout 540 "$@"
status=$?
stop_server
exit $status
