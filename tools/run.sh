#!/usr/bin/env bash
# Installs what is missing, builds the two programs and starts the editor.
# ZQE_FLAVOUR=mac starts the macOS flavour instead of the Windows one.
# The tests and the benchmarks are not built here (tools/test.sh builds them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
# The programs carry their pictures and translations; the media back end
# module, the manual pages and the metronome sounds lie beside them.
bash "$root/tools/build.sh" Zeltor_QMX_Editor Zeltor_QMX_Editor_mac zqe_mediabackend
if [ "${ZQE_FLAVOUR:-win}" = "mac" ]; then
    prog="$root/build/bin/mac/Zeltor_QMX_Editor_mac"
else
    prog="$root/build/bin/win/Zeltor_QMX_Editor"
fi
if [ ! -x "$prog" ]; then
    echo "The editor program is not part of this build yet." >&2
    exit 1
fi
# The Windows program keeps its sound groups (soundlist.xml) in the folder
# it starts in: a folder of the user's that no build, clean rebuild or new
# clone touches, made if missing. (The macOS program keeps them in its own
# application data folder wherever it starts.)
data="${XDG_DATA_HOME:-$HOME/.local/share}/Zeltor_QMX_Editor"
mkdir -p "$data"
cd "$data"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a "$prog" "$@"
fi
exec "$prog" "$@"
