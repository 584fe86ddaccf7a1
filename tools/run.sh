#!/usr/bin/env bash
# Installs what is missing, builds and starts the editor.
# ZQE_FLAVOUR=mac starts the macOS flavour instead of the Windows one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
if [ "${ZQE_FLAVOUR:-win}" = "mac" ]; then
    prog="$root/build/bin/mac/Zeltor_QMX_Editor_mac"
else
    prog="$root/build/bin/win/Zeltor_QMX_Editor"
fi
if [ ! -x "$prog" ]; then
    echo "The editor program is not part of this build yet." >&2
    exit 1
fi
cd "$(dirname "$prog")"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a "$prog" "$@"
fi
exec "$prog" "$@"
