#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each for the given number of seconds (default 60).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
zorv_need_packages "${ZORV_BUILD_PACKAGES[@]}" "${ZORV_CLANG_PACKAGES[@]}"
seconds=${1:-60}
shift || true
build=${ZORV_FUZZ_BUILD_DIR:-$top/build-fuzz}
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_FUZZ=ON \
    -DBUILD_TESTING=OFF -DZORV_WERROR=ON >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=($(cd "$top/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//'))
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
# Undefined behaviour stops the run and leaves its input, as a crash does.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    mkdir -p "$corpus" "$build/findings/$target"
    cp -n "$top/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
    log=$build/findings/$target.log
    echo "--- $target for ${seconds}s"
    if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$build/findings/$target/" "$corpus" >"$log" 2>&1; then
        grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1 || tail -n 1 "$log"
    else
        echo "$target FAILED; its report:"
        tail -n 40 "$log"
        status=1
    fi
done
exit $status
