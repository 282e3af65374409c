#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built program into a temporary prefix and checks it: the desktop entry, the file type,
# the AppStream metainfo and the manual page validate, the installed program runs. Then builds the
# Debian package (scripts/deb.sh: dpkg-buildpackage) and checks that it is built hardened, holds what
# Debian asks for, names one version everywhere and passes lintian with no error and no warning; as
# root, its autopkgtest runs on this machine (the package installed, then removed).
# Usage: scripts/install-check.sh [BUILD-FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
# The installed program is run as the tests run it; the metainfo and the manual page are checked.
zorv_need_packages "${ZORV_PACKAGE_PACKAGES[@]}" "${ZORV_TEST_PACKAGES[@]}"
build=${1:-$top/build}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

fail() {
    echo "$*" >&2
    exit 1
}

# The manual page reads without a warning of man or groff.
check_manual_page() {
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$1: $warnings"
    LC_ALL=C.UTF-8 man -l "$1" | grep -q -- '--import-xmltv' || fail "$1 does not read as a manual page"
}

echo "--- cmake --install into a temporary prefix"
cmake --install "$build" --prefix "$stage/usr" >/dev/null
for f in bin/zorv share/zorv/ZORV.HLP share/applications/org.zorv.zorv.desktop share/mime/packages/zorv.xml \
    share/icons/hicolor/scalable/apps/zorv.svg share/metainfo/org.zorv.zorv.metainfo.xml \
    share/man/man1/zorv.1.gz; do
    [ -e "$stage/usr/$f" ] || fail "missing after install: $f"
done
# A hint is no failure, but the desktop entry is to be free of them too.
validation=$(desktop-file-validate "$stage/usr/share/applications/org.zorv.zorv.desktop")
[ -z "$validation" ] || fail "$validation"
xmllint --noout "$stage/usr/share/mime/packages/zorv.xml"
appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/org.zorv.zorv.metainfo.xml"
check_manual_page "$stage/usr/share/man/man1/zorv.1.gz"
for size in 16 22 24 32 48 64 128 256; do
    png=$stage/usr/share/icons/hicolor/${size}x${size}/apps/zorv.png
    file "$png" | grep -q "PNG image data, $size x $size," || fail "not a $size x $size PNG: $png"
done
python3 "$top/tests/e2e/installed_check.py" "$stage/usr/bin/zorv"
# The program names the project's version, which the package's changelog names too.
upstream=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
upstream=${upstream%-*}
[ "$("$stage/usr/bin/zorv" --version)" = "zorv $upstream" ] ||
    fail "zorv --version does not name version $upstream of debian/changelog"

echo "--- the Debian package"
deb=$("$top/scripts/deb.sh")
dpkg-deb --info "$deb" | sed -n '/Depends/p'
depends=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed -E 's/^ +//; s/ .*//')
repeated=$(sort <<<"$depends" | uniq -d)
[ -z "$repeated" ] || fail "Depends names a package twice: $repeated"
unpacked=$stage/deb
dpkg-deb --extract "$deb" "$unpacked"
for f in usr/share/doc/zorv/copyright usr/share/doc/zorv/changelog.Debian.gz usr/share/man/man1/zorv.1.gz; do
    [ -f "$unpacked/$f" ] || fail "missing in the package: $f"
done
# The changelog, the metainfo's releases and the manual page name the version packaged.
version=$(dpkg-deb --field "$deb" Version)
zcat "$unpacked/usr/share/doc/zorv/changelog.Debian.gz" | head -n 1 | grep -qF "zorv ($version)" ||
    fail "the changelog's first entry is not version $version"
grep -qF "<release version=\"$upstream\"" "$unpacked/usr/share/metainfo/org.zorv.zorv.metainfo.xml" ||
    fail "the metainfo names no release $upstream"
zcat "$unpacked/usr/share/man/man1/zorv.1.gz" | grep -q "^\.TH ZORV 1 .*\"Zorv $upstream\"" ||
    fail "the manual page is not that of version $upstream"
check_manual_page "$unpacked/usr/share/man/man1/zorv.1.gz"
# Hardening: position-independent, full RELRO with immediate binding, the stack protector and the
# fortified functions.
program=$unpacked/usr/bin/zorv
readelf --file-header "$program" | grep -q 'Type: *DYN' || fail "zorv is not position-independent"
readelf --program-headers "$program" | grep -q GNU_RELRO || fail "zorv has no RELRO"
readelf --dynamic "$program" | grep -Eq 'BIND_NOW|FLAGS.*NOW' || fail "zorv is not bound at once"
symbols=$(readelf --dyn-syms --wide "$program")
grep -q __stack_chk_fail <<<"$symbols" || fail "zorv is built without the stack protector"
grep -Eq '__[a-z_]+_chk@' <<<"$symbols" || fail "zorv is built without fortified functions"
# lintian: every error and warning fails; its notes (I:) are shown.
# (Its exit status is 1 for errors, 2 when lintian itself fails.)
status=0
lintian_report=$(lintian --display-info "${deb%_*.deb}_$(dpkg --print-architecture).changes") || status=$?
[ -z "$lintian_report" ] || echo "$lintian_report"
[ "$status" -le 1 ] || fail "lintian failed"
! grep -Eq '^[EW]: ' <<<"$lintian_report" || fail "lintian found errors or warnings in $deb"
echo "lintian: no error, no warning"

if [ "$(id -u)" -eq 0 ]; then
    # The package's own test (debian/tests) on this machine: autopkgtest installs the package and what
    # the test needs, and runs it. The package goes again also when the test fails.
    trap 'dpkg -r zorv >/dev/null || true; rm -rf "$stage"' EXIT
    status=0
    autopkgtest --output-dir="$stage/autopkgtest" "$deb" "$(dirname "$deb")/zorv-$upstream/" -- null \
        >"$stage/autopkgtest.out" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$stage/autopkgtest.out" >&2
        fail "autopkgtest failed (status $status)"
    fi
    echo "autopkgtest: $(grep -E '^installed-program +[A-Z]+' "$stage/autopkgtest/summary")"
    dpkg -r zorv >/dev/null
    trap 'rm -rf "$stage"' EXIT
else
    echo "not root: the package was built but not installed"
fi
echo "install check passed"
