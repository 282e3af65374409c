#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each for the given number of seconds (default 60).
# The targets run side by side, as many at a time as the machine has cores, so that each gets its
# whole time on any machine and the pass takes less on more cores.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# ZORV_FUZZ_BUILD_DIR chooses the build folder (default build-fuzz). A folder configured before with
# -DZORV_FUZZ=ON is used as it is (.ci/run gives its sanitizer build, which has the targets); a new one
# is configured for the fuzz targets alone.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
zorv_need_packages "${ZORV_BUILD_PACKAGES[@]}" "${ZORV_CLANG_PACKAGES[@]}"
seconds=${1:-60}
shift || true
build=${ZORV_FUZZ_BUILD_DIR:-$top/build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_FUZZ=ON \
        -DBUILD_TESTING=OFF -DZORV_WERROR=ON >/dev/null
elif ! grep -qx 'ZORV_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "error: $build is a build without -DZORV_FUZZ=ON; give another ZORV_FUZZ_BUILD_DIR" >&2
    exit 1
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=($(cd "$top/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//'))
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
# Undefined behaviour stops the run and leaves its input, as a crash does.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Runs one target for its time; its log and any input that made it fail stay in the build folder.
fuzz_one() {
    local target=$1 corpus=$build/corpus/$1 log=$build/findings/$1.log
    mkdir -p "$corpus" "$build/findings/$target"
    cp -n "$top/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$build/findings/$target/" "$corpus" >"$log" 2>&1
}

# Reports how the target's run ended: its last status line, or its failure and report.
report() {
    local target=$1 status=$2 log=$build/findings/$1.log
    if [ "$status" -eq 0 ]; then
        echo "--- $target: $(grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1 || tail -n 1 "$log")"
    else
        echo "--- $target FAILED; its report:"
        tail -n 40 "$log"
    fi
}

echo "--- ${#targets[@]} targets for ${seconds}s each, $(nproc) at a time"
declare -A running=() # pid -> target
failed=0
wait_one() {
    local pid status=0
    wait -n -p pid "${!running[@]}" || status=$?
    report "${running[$pid]}" "$status"
    [ "$status" -eq 0 ] || failed=1
    unset "running[$pid]"
}
for target in "${targets[@]}"; do
    while [ ${#running[@]} -ge "$(nproc)" ]; do
        wait_one
    done
    fuzz_one "$target" &
    running[$!]=$target
done
while [ ${#running[@]} -gt 0 ]; do
    wait_one
done
exit $failed
