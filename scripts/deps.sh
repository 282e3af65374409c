# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the build scripts: installs the Debian packages that are missing.
# Usage: zorv_need_packages pkg...

zorv_need_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing Debian packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "error: these packages are missing and neither root nor sudo is available to install them:" >&2
            echo "       ${missing[*]}" >&2
            return 1
        fi
    fi
    # Another apt run (a fresh machine's automatic updates, a second script) holds the lock for a while:
    # wait for it rather than fail.
    local wait=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait[@]}" update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -qq --no-install-recommends \
            "${missing[@]}"
}

ZORV_BUILD_PACKAGES=(g++ make cmake pkg-config qt6-base-dev qt6-svg-dev libgl-dev libgtest-dev libgmock-dev
    libbenchmark-dev libical-dev qtkeychain-qt6-dev zlib1g-dev fonts-dejavu-core fonts-liberation)
# libxml2-dev: only the benchmark that compares XML readers uses it.
ZORV_BUILD_PACKAGES+=(libexpat1-dev libxml2-utils libxml2-dev)
ZORV_TEST_PACKAGES=(xvfb xauth xdotool openbox x11-utils poppler-utils python3 qt6-qpa-plugins dbus dbus-daemon
    dunst gnome-keyring tzdata at-spi2-core python3-gi gir1.2-atspi-2.0 adwaita-qt6 calcurse)
# The checks of the metainfo and the manual page.
ZORV_TEST_PACKAGES+=(appstream man-db groff-base)
# The XMLTV grabbers, asked what they are in the guide source tests.
ZORV_TEST_PACKAGES+=(xmltv-util)
# The second compiler, and libFuzzer with the sanitizers' run-time for the fuzz targets.
ZORV_CLANG_PACKAGES=(clang libclang-rt-14-dev)
# The Debian package (dpkg-buildpackage, debhelper) and the checks of what is installed (readelf, lintian,
# autopkgtest on the machine itself).
ZORV_PACKAGE_PACKAGES=(dpkg-dev debhelper binutils file desktop-file-utils libxml2-utils lintian
    autopkgtest)
# The formatting check: the version the root .clang-format is written for.
ZORV_FORMAT_PACKAGES=(clang-format)
# The screenshots of the README.
ZORV_SCREENSHOT_PACKAGES=(xvfb xdotool openbox imagemagick adwaita-qt6)
