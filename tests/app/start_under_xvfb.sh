#!/usr/bin/env bash
# Starts a program under a virtual X server, waits for its main window,
# takes a screenshot of the screen from outside (xwd, converted to PNG by
# tools/xwd2png.py) and ends the program. Fails when the program ends before
# its window is up or before the screenshot is taken. Exit code 77 (skipped)
# when a tool is missing.
#
#   start_under_xvfb.sh PROGRAM SCREENSHOT.png
set -uo pipefail
prog=$(realpath "$1")
shot=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
converter="$here/../../tools/xwd2png.py"

if [ "${3:-}" != "--session" ]; then
    for tool in Xvfb xwd xwininfo python3; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool is not installed; skipped"
            exit 77
        fi
    done
    mkdir -p "$(dirname "$shot")"
    rm -f "$shot"
    cd "$(dirname "$prog")" || exit 1
    export QT_QPA_PLATFORM=xcb
    # The server picks its own free display number (run_under_xvfb.sh starts
    # it with -displayfd), so X tests started at the same moment never race
    # for one number.
    exec bash "$here/run_under_xvfb.sh" timeout 110 bash "$here/$(basename "$0")" "$prog" "$shot" --session
fi

# Inside the X session.
"$prog" &
pid=$!
up=0
for _ in $(seq 1 150); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "the program ended with exit code $? before its window was shown"
        exit 1
    fi
    if xwininfo -root -tree 2>/dev/null | grep -q '"Zeltor QMX Editor'; then
        up=1
        break
    fi
    sleep 0.2
done
if [ $up -ne 1 ]; then
    kill -TERM "$pid" 2>/dev/null
    echo "no window of the program appeared"
    exit 1
fi
sleep 2  # the first paint
xwd -root -silent -out "$shot.xwd"
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the program ended with exit code $? while its window was shown"
    exit 1
fi
kill -TERM "$pid"
wait "$pid" 2>/dev/null
if ! python3 "$converter" "$shot.xwd" "$shot"; then
    echo "the screen dump could not be converted"
    exit 1
fi
rm -f "$shot.xwd"
if [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "$shot is not a PNG picture"
    exit 1
fi
echo "screenshot: $shot"
