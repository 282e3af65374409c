#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from debian/ as a distribution builds it: dpkg-buildpackage with debhelper's
# cmake support and the flags of dpkg-buildflags (hardening included), without the tests. It builds in
# a copy of the files git knows (committed or new), since dpkg-buildpackage builds inside the source
# tree and writes the package beside it. Prints the package's path.
# ZORV_DEB_BUILD_DIR chooses the folder of the copy and the package (default build-deb).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
zorv_need_packages "${ZORV_BUILD_PACKAGES[@]}" "${ZORV_PACKAGE_PACKAGES[@]}" >&2
build=${ZORV_DEB_BUILD_DIR:-$top/build-deb}
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
tree=$build/zorv-${version%-*}
rm -rf "$build"
mkdir -p "$tree"
(cd "$top" && git ls-files -z --cached --others --exclude-standard) |
    (cd "$top" && while IFS= read -r -d '' file; do
        [ -e "$file" ] && printf '%s\0' "$file" # deleted but not yet committed: left out
    done) |
    tar -C "$top" --null --files-from=- -cf - | tar -C "$tree" -xf -
(cd "$tree" && dpkg-buildpackage -us -uc -b -J"$(nproc)" >"$build/build.log" 2>&1) || {
    tail -n 40 "$build/build.log" >&2
    exit 1
}
ls "$build/zorv_${version}_$(dpkg --print-architecture).deb"
