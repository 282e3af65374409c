#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Zorv with its tests and benchmarks and runs every test.
# Warnings are errors here. ZORV_BUILD_DIR chooses the build folder; extra arguments go to cmake
# (e.g. -DZORV_SANITIZE=ON); CC and CXX choose the compiler (CC=clang CXX=clang++ for clang).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
packages=("${ZORV_BUILD_PACKAGES[@]}" "${ZORV_TEST_PACKAGES[@]}")
if [[ ${CXX:-} == clang* ]]; then
    packages+=("${ZORV_CLANG_PACKAGES[@]}")
fi
zorv_need_packages "${packages[@]}"
build=${ZORV_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DZORV_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
