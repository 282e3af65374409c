#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times "zorv --update-guides" of three sources, then the forty watch rules of zorv_bench_rules: two guide
# files of PROGRAMMES programmes each (default 100,000) and a gzip guide of as many from a loopback HTTP
# server (python3 -m http.server), each source on channels of its own; against xmllint --stream reading
# the same three guides. Prints the medians of RUNS runs (default 7), the ratio with its goal, and where
# the time goes: the update without rules, and the rules' reading and matching alone on each guide.
# Every run starts from an empty guide cache and an empty list, so that the address is downloaded again.
# ZORV_BUILD_DIR chooses the build folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORV_BUILD_DIR:-$top/build}
programmes=${PROGRAMMES:-100000}
runs=${RUNS:-7}
cmake --build "$build" --target zorv zorv_guidegen zorv_bench_rules >/dev/null
zorv=$build/src/zorv

work=$(mktemp -d "${TMPDIR:-/tmp}/zorv-sources-XXXXXX")
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# An update answers 1 unless every source was fetched and the rules applied; it is timed all the same.
timing_keeps_going=yes
. "$top/bench/timing.sh"

# Three guides on channels of their own: the generator's channel ids with a prefix for each.
mkdir -p "$work/served"
for n in 1 2 3; do
    "$build/bench/zorv_guidegen" "$programmes" 200 "$n" |
        sed -e "s/channel id=\"/channel id=\"s$n/" -e "s/ channel=\"/ channel=\"s$n/" >"$work/guide$n.xml"
done
gzip -c "$work/guide3.xml" >"$work/served/guide3.xml.gz"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$work/served" "$port" >/dev/null 2>&1 &
server=$!
address=http://127.0.0.1:$port/guide3.xml.gz
for ((try = 0; try < 100; ++try)); do
    python3 -c "import urllib.request; urllib.request.urlopen('$address')" 2>/dev/null && break
    sleep 0.1
done
"$build/bench/zorv_bench_rules" write "$work/rules.zvr"
cat "$work"/guide*.xml "$work/served/guide3.xml.gz" >/dev/null

export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
update() { # the list's name, without .zvd
    rm -rf "$work/cache" "$work/$1.zvd" "$work/$1.ZVC"
    "$zorv" --update-guides "$work/$1.zvd" --source "$work/guide1.xml" --source "$work/guide2.xml" \
        --source "$address"
}
cp "$work/rules.zvr" "$work/rules_list.zvr"
for name in xmllint update plain; do : >"$work/$name"; done
for ((run = 1; run <= runs; ++run)); do
    # xmllint beside each run, so that a machine busy with other work weighs on both alike.
    seconds sh -c "xmllint --stream --noout '$work/guide1.xml' '$work/guide2.xml' '$work/served/guide3.xml.gz'" \
        >>"$work/xmllint"
    seconds update rules_list >>"$work/update"
    seconds update plain_list >>"$work/plain"
done
xmllint_s=$(median <"$work/xmllint")
update_s=$(median <"$work/update")
plain_s=$(median <"$work/plain")
said=$(update rules_list || true)
list_md5=$(md5sum <"$work/rules_list.zvd" | cut -d' ' -f1)

printf 'three sources of %d programmes each (two files, one address), forty watch rules, %d runs, medians:\n' \
    "$programmes" "$runs"
printf '  xmllint --stream --noout of the three   %.4f s\n' "$xmllint_s"
printf '  zorv --update-guides with the rules     %.4f s\n' "$update_s"
printf '  zorv --update-guides, no rules          %.4f s   (fetch, check, cache and read)\n' "$plain_s"
for n in 1 2 3; do
    guide=$work/guide$n.xml
    printf '  the rules alone on guide %d              %.4f s   (%s)\n' "$n" \
        "$(seconds "$build/bench/zorv_bench_rules" "$guide" "$work/rules.zvr")" \
        "$("$build/bench/zorv_bench_rules" "$guide" "$work/rules.zvr")"
done
# What the update said of each source and how far the guide reaches; the rules' lines are left out.
grep -v '^Rule ' <<<"$said" | sed 's/^/  /'
# The list the rules made, to compare between builds: the same guides and rules give the same bytes.
printf '  md5 of the list made by the rules       %s\n' "$list_md5"
printf 'update + rules / xmllint --stream           = %s (goal <= 1.5)\n' "$(ratio "$update_s / $xmllint_s")"
