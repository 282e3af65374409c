#!/usr/bin/env bash
# Installs the built program into a temporary prefix and from its Debian package, and checks both:
# the desktop entry and the file type validate, and the installed program runs.
# Usage: scripts/install-check.sh [BUILD-FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
zorv_need_packages desktop-file-utils libxml2-utils dpkg-dev file
build=${1:-$top/build}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

echo "--- cmake --install into a temporary prefix"
cmake --install "$build" --prefix "$stage/usr" >/dev/null
for f in bin/zorv share/zorv/ZORV.HLP share/applications/zorv.desktop share/mime/packages/zorv.xml \
    share/icons/hicolor/scalable/apps/zorv.svg; do
    [ -e "$stage/usr/$f" ] || { echo "missing after install: $f" >&2; exit 1; }
done
# A hint is no failure, but the desktop entry is to be free of them too.
validation=$(desktop-file-validate "$stage/usr/share/applications/zorv.desktop")
[ -z "$validation" ] || { echo "$validation" >&2; exit 1; }
xmllint --noout "$stage/usr/share/mime/packages/zorv.xml"
for size in 16 22 24 32 48 64 128 256; do
    png=$stage/usr/share/icons/hicolor/${size}x${size}/apps/zorv.png
    file "$png" | grep -q "PNG image data, $size x $size," || { echo "not a $size x $size PNG: $png" >&2; exit 1; }
done
python3 "$top/tests/e2e/installed_check.py" "$stage/usr/bin/zorv"

echo "--- the Debian package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/zorv_*.deb | head -n 1)
dpkg-deb --info "$deb" | sed -n '/Depends/p'
if [ "$(id -u)" -eq 0 ]; then
    # The package goes again also when the check fails.
    trap 'dpkg -r zorv >/dev/null || true; rm -rf "$stage"' EXIT
    dpkg -i "$deb" >/dev/null
    python3 "$top/tests/e2e/installed_check.py" /usr/bin/zorv
    dpkg -r zorv >/dev/null
    trap 'rm -rf "$stage"' EXIT
else
    echo "not root: the package was built but not installed"
fi
echo "install check passed"
