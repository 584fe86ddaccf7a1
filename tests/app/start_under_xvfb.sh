#!/usr/bin/env bash
# Starts a program under a virtual X server, lets it save a screenshot of its
# screen and checks that the picture is a PNG. Exit code 77 (skipped) when
# xvfb-run is not installed.
set -uo pipefail
prog=$1
shot=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed; skipped"
    exit 77
fi
mkdir -p "$(dirname "$shot")"
rm -f "$shot"
cd "$(dirname "$prog")" || exit 1
export QT_QPA_PLATFORM=xcb
export ZQE_SCREENSHOT="$shot"
timeout 90 xvfb-run -a -s "-screen 0 1920x1080x24" "$prog"
rc=$?
if [ $rc -ne 0 ]; then
    echo "the program ended with exit code $rc"
    exit 1
fi
if [ ! -s "$shot" ]; then
    echo "no screenshot at $shot"
    exit 1
fi
if [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "$shot is not a PNG picture"
    exit 1
fi
echo "screenshot: $shot"
