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
    share/icons/hicolor/scalable/apps/zorv.svg share/icons/hicolor/48x48/apps/zorv.png \
    share/icons/hicolor/256x256/apps/zorv.png; do
    [ -e "$stage/usr/$f" ] || { echo "missing after install: $f" >&2; exit 1; }
done
desktop-file-validate "$stage/usr/share/applications/zorv.desktop"
xmllint --noout "$stage/usr/share/mime/packages/zorv.xml"
file "$stage/usr/share/icons/hicolor/48x48/apps/zorv.png" | grep -q '48 x 48'
python3 "$top/tests/e2e/installed_check.py" "$stage/usr/bin/zorv"

echo "--- the Debian package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/zorv_*.deb | head -n 1)
dpkg-deb --info "$deb" | sed -n '/Depends/p'
if [ "$(id -u)" -eq 0 ]; then
    dpkg -i "$deb" >/dev/null
    python3 "$top/tests/e2e/installed_check.py" /usr/bin/zorv
    dpkg -r zorv >/dev/null
else
    echo "not root: the package was built but not installed"
fi
echo "install check passed"
