#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   1. the normal build (both programs, all tests) under the offscreen platform,
#   2. the model library and its tests with AddressSanitizer and UBSan,
#   3. the codec fuzzers, readers and round trip, for one shared bounded time
#      (clang, libFuzzer).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

bash "$root/tools/install-deps.sh" || exit 1

status=0
run_suite() {
    local name=$1 dir=$2
    shift 2
    echo "=== $name"
    if ! cmake -S "$root" -B "$dir" "$@" >"$logs/$name.configure" 2>&1; then
        cat "$logs/$name.configure"; echo "configure of $name failed"; status=1; return
    fi
    if ! cmake --build "$dir" -j"$jobs" >"$logs/$name.build" 2>&1; then
        tail -n 80 "$logs/$name.build"; echo "build of $name failed"; status=1; return
    fi
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" 2>&1 | tee "$logs/$name.ctest"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
}

run_suite main "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite sanitize "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DZQE_SANITIZE=ON
run_suite fuzz "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQE_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang

passed=0; failed=0
for f in "$logs"/*.ctest; do
    [ -f "$f" ] || continue
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$f" | tail -n 1)
    if [ -n "$line" ]; then
        total=$(echo "$line" | sed -E 's/.*out of ([0-9]+).*/\1/')
        bad=$(echo "$line" | sed -E 's/.*tests passed, ([0-9]+) tests? failed.*/\1/')
        passed=$((passed + total - bad)); failed=$((failed + bad))
    fi
done
if [ $status -ne 0 ] && [ $failed -eq 0 ]; then
    failed=1
fi
echo
echo "${passed} passed, ${failed} failed"
exit $status
