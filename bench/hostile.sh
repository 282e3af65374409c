#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line guide import on guides made to exhaust memory: a 1 GB title in a ~1 MB gzip file,
# five million programmes in a ~2 MB gzip file imported with a --title filter that matches one of them
# and imported whole (all of them but one the same programme), a plain file with a title of 100 MB,
# and a channel attribute of 1 GB in a ~1 MB gzip file (refused).
# Prints each run's peak memory (RSS), its time and how many entries the list holds afterwards; the
# goal is at most 200 MB and 60 s each, the list holding only the programmes that differ. ZORV_BUILD_DIR chooses the build folder, ZORV another program to measure;
# TITLE_MB, PROGRAMMES and PLAIN_MB change the sizes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORV_BUILD_DIR:-$top/build}
cmake --build "$build" --target zorv zorv_hostileguide >/dev/null
zorv=${ZORV:-$build/src/zorv}
gen=$build/bench/zorv_hostileguide

work=$(mktemp -d "${TMPDIR:-/tmp}/zorv-hostile-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$gen" title "${TITLE_MB:-1024}" "$work/title.xml.gz"
"$gen" programmes "${PROGRAMMES:-5000000}" "$work/programmes.xml.gz"
"$gen" plaintitle "${PLAIN_MB:-100}" "$work/plaintitle.xml"
"$gen" attribute "${TITLE_MB:-1024}" "$work/attribute.xml.gz"

# One import into a new list: peak RSS in MB, seconds, lines of the list, the summary line.
measure() {
    local name=$1 guide=$2
    shift 2
    rm -f "$work/$name.zvd" "$work/$name.ZVC"
    local status=0
    /usr/bin/time -f '%M %e' -o "$work/time" "$zorv" --import-xmltv "$guide" "$@" "$work/$name.zvd" \
        >"$work/out" 2>"$work/err" || status=$?
    # The last line: time puts a line about a failed command before it.
    read -r kb seconds < <(tail -n 1 "$work/time")
    local lines=0
    [ -e "$work/$name.zvd" ] && lines=$(wc -l <"$work/$name.zvd")
    printf '%-11s %9s %7.0f MB %7.2f s %6s entries  exit %d  %s\n' "$name" \
        "$(du -h "$guide" | cut -f1)" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$seconds" "$lines" \
        "$status" "$(head -c 120 "$work/out" "$work/err" 2>/dev/null | tr '\n' ' ' | sed 's/==> [^<]*<==//g')"
}

echo "guide        file      peak RSS   time    list"
measure title "$work/title.xml.gz"
measure programmes "$work/programmes.xml.gz" --title needle
measure repeated "$work/programmes.xml.gz"
measure plaintitle "$work/plaintitle.xml"
measure attribute "$work/attribute.xml.gz"
