#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a distribution builds its programs: with the compiler and linker flags
# of dpkg-buildflags (hardening included: fortified functions, stack protector, PIE, full RELRO and
# immediate binding), without the tests, in a build folder of its own. Prints the package's path.
# ZORV_DEB_BUILD_DIR chooses the build folder (default build-deb).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top" # dpkg-buildflags maps the build path to "." from here
. "$top/scripts/deps.sh"
zorv_need_packages "${ZORV_BUILD_PACKAGES[@]}" "${ZORV_PACKAGE_PACKAGES[@]}"
build=${ZORV_DEB_BUILD_DIR:-$top/build-deb}
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
eval "$(dpkg-buildflags --export=sh)"
# CMake has no place for CPPFLAGS (the fortification): they go with the compiler flags. The flags are
# given on every run, so a build folder made before takes them too.
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -f "$build"/zorv_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/zorv_*.deb
