#!/usr/bin/env bash
# Configures and builds into build/: the targets named on the command line,
# or, with none, everything (both programs, every test and the benchmarks).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do
    targets+=(--target "$t")
done
cmake --build "$root/build" -j"$jobs" ${targets[@]+"${targets[@]}"}
