#!/usr/bin/env bash
# Builds Zorv with its tests and benchmarks and runs every test.
# ZORV_BUILD_DIR chooses the build folder; extra arguments go to cmake (e.g. -DZORV_SANITIZE=ON).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
zorv_need_packages "${ZORV_BUILD_PACKAGES[@]}" "${ZORV_TEST_PACKAGES[@]}"
build=${ZORV_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
