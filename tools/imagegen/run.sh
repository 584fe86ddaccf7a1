#!/usr/bin/env bash
# Builds the picture generator and redraws everything under resources/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-imagegen"
cmake -S "$root/tools/imagegen" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4
QT_QPA_PLATFORM=offscreen "$build/zqe_imagegen" "$root/resources"
