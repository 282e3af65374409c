#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Generates a data file of a million entries and times the program's load, save, window and Find text
# search against the reference commands, each in turn, several times; prints the medians and their ratios
# with the goals. ZORV_BUILD_DIR chooses the build folder; COUNT and RUNS change the size and the number of
# runs; FIND_TEXT is the text searched for, one that no entry holds. Also the load followed by the
# search for clashing recordings against the load alone.
# Then a generated TV guide of PROGRAMMES programmes (default 100,000, about 66 MB): the command-line
# import with --title against xmllint --stream, and the memory the guide window holds for it.
# "compare.sh guide" runs the guide part alone, "compare.sh window" the window's start alone: the
# program's window on an empty list and at the end of the list against a plain Qt main window of the
# same build (menus, toolbar, list, status line), each timed as a whole process, offscreen.
# Then forty watch rules of every kind on the same guide, the command-line import with --rules and the
# reading and matching alone, against xmllint --stream; "compare.sh rules" runs that part alone. Each
# run's list must be the one the first run wrote; RULES_LIST=FILE compares it with another build's.
set -euo pipefail
part=${1:-all}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORV_BUILD_DIR:-$top/build}
count=${COUNT:-1000000}
runs=${RUNS:-9}
find_text=${FIND_TEXT:-no such broadcast}
cmake --build "$build" --target zorv_gen zorv_bench zorv_bench_window zorv zorv_guidegen zorv_bench_guide zorv_bench_rules >/dev/null
gen=$build/bench/zorv_gen
bench=$build/bench/zorv_bench
window=$build/bench/zorv_bench_window

work=$(mktemp -d "${TMPDIR:-/tmp}/zorv-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The generator writes its lines in no order; a save puts them in the program's order, as every data
# file the program has saved is.
shuffled=$work/shuffled.zvd
data=$work/week.zvd
"$gen" "$count" 1 "$work/shuffled.ZVC" >"$shuffled"
"$bench" save "$shuffled" "$data" >/dev/null
: >"$work/empty.zvd"
cp "$work/week.ZVC" "$work/empty.ZVC"
size=$(stat -c %s "$data")

. "$top/bench/timing.sh"

# The window bench's own figures in seconds: the window open and scrolled to the end, and the load alone.
window_seconds() {
    QT_QPA_PLATFORM=offscreen "$window" "$1" 2>/dev/null |
        sed -E 's/.*load alone ([0-9.]+) ms, window open ([0-9.]+) ms, .*jump to the end ([0-9.]+) ms.*/\2 \3 \1/' |
        awk '{ printf "%.4f %.4f\n", ($1 + $2) / 1000, $3 / 1000 }'
}

# grep -c answers 1 when it counts nothing, which is the case timed here.
grep_count() { LC_ALL=C grep -c -i "$1" "$2" || true; }

if [ "$part" != guide ] && [ "$part" != rules ]; then

cat "$data" "$shuffled" >/dev/null # both files in the page cache for every run alike
for name in wc load sort shuffled dd save rss window window_load empty grep find plainload overlaps \
    plain_process empty_process; do : >"$work/$name"; done
for ((run = 1; run <= runs; ++run)); do
    # Whole processes, one right after the other: the plain Qt window and the program's on an empty list.
    seconds env QT_QPA_PLATFORM=offscreen "$window" --plain >>"$work/plain_process"
    seconds env QT_QPA_PLATFORM=offscreen "$window" "$work/empty.zvd" >>"$work/empty_process"
    read -r open_s window_load_s < <(window_seconds "$data")
    echo "$open_s" >>"$work/window"
    echo "$window_load_s" >>"$work/window_load"
    read -r empty_s _ < <(window_seconds "$work/empty.zvd")
    echo "$empty_s" >>"$work/empty"
    [ "$part" = window ] && continue
    seconds wc -l "$data" >>"$work/wc"
    seconds /usr/bin/time -f %M -o "$work/rss.one" "$bench" load "$data" >>"$work/load"
    cat "$work/rss.one" >>"$work/rss"
    seconds env LC_ALL=C sort -f --parallel=1 "$shuffled" >>"$work/sort"
    seconds "$bench" load "$shuffled" >>"$work/shuffled"
    seconds dd if="$data" of="$work/copy.zvd" bs=1M conv=fsync >>"$work/dd"
    seconds "$bench" save "$data" "$work/out.zvd" >>"$work/save"
    seconds grep_count "$find_text" "$data" >>"$work/grep"
    # The search alone, as the program runs it on a loaded list; zorv_bench reports its seconds.
    "$bench" find "$data" "$find_text" 2>&1 >/dev/null | awk '$1 == "search" { print $2 }' >>"$work/find"
    # Both without the memory measurement around them, one right after the other.
    seconds "$bench" load "$data" >>"$work/plainload"
    seconds "$bench" overlaps "$data" >>"$work/overlaps"
done
for name in plain_process empty_process window window_load empty; do
    declare "${name}_m=$(median <"$work/$name")"
done
if [ "$part" = window ]; then
    printf 'entries %d, %d runs, medians:\n' "$count" "$runs"
    printf '  plain Qt main window, whole process     %.4f s\n' "$plain_process_m"
    printf '  window on an empty list, whole process  %.4f s\n' "$empty_process_m"
    printf '  window at the end of the list           %.4f s   (its load alone %.4f s; an empty list %.4f s)\n' \
        "$window_m" "$window_load_m" "$empty_m"
fi
fi
# The window's own start (menus, fonts) costs what a plain Qt main window costs; what the list adds
# to it is compared with the load of the same list in the same process.
window_ratios() {
    printf 'window on an empty list / plain Qt window   = %s (goal <= 1.5)\n' \
        "$(ratio "$empty_process_m / $plain_process_m")"
    printf 'window: (at the list end - empty) / load    = %s (goal <= 1.5)\n' \
        "$(ratio "($window_m - $empty_m) / $window_load_m")"
}
if [ "$part" = window ]; then
    window_ratios
    exit 0
fi
if [ "$part" != guide ] && [ "$part" != rules ]; then
found=$("$bench" find "$data" "$find_text" 2>/dev/null)

for name in wc load sort shuffled dd save rss grep find plainload overlaps; do
    declare "${name}_m=$(median <"$work/$name")"
done

printf 'entries %d, file %d bytes, %d runs, medians:\n' "$count" "$size" "$runs"
printf '  wc -l                          %.4f s\n' "$wc_m"
printf '  zorv load, file in order       %.4f s   peak RSS %d KiB\n' "$load_m" "$rss_m"
printf '  sort -f, file in no order      %.4f s\n' "$sort_m"
printf '  zorv load, file in no order    %.4f s\n' "$shuffled_m"
printf '  dd conv=fsync                  %.4f s\n' "$dd_m"
printf '  zorv save                      %.4f s\n' "$save_m"
printf '  window at the end of the list  %.4f s   (its load alone %.4f s; an empty list %.4f s)\n' \
    "$window_m" "$window_load_m" "$empty_m"
printf '  plain Qt main window           %.4f s   (the window on an empty list %.4f s; whole processes)\n' \
    "$plain_process_m" "$empty_process_m"
printf '  grep -c -i                     %.4f s\n' "$grep_m"
printf '  zorv find, the search alone    %.4f s   ("%s": %s)\n' "$find_m" "$find_text" "$found"
printf '  zorv overlaps                  %.4f s   (%s; the load alone beside it %.4f s)\n' "$overlaps_m" \
    "$("$bench" overlaps "$data")" "$plainload_m"
printf 'load in order / wc -l                       = %s (goal <= 5)\n' "$(ratio "$load_m / $wc_m")"
printf 'load in no order / sort -f                  = %s (goal <= 0.25)\n' "$(ratio "$shuffled_m / $sort_m")"
printf 'load peak RSS / file                        = %s (goal <= 1.3)\n' "$(ratio "$rss_m * 1024 / $size")"
printf 'save / (load + dd)                          = %s (goal <= 1.5)\n' "$(ratio "$save_m / ($load_m + $dd_m)")"
window_ratios
printf 'window: at the list end / load              = %s\n' "$(ratio "$window_m / $window_load_m")"
printf 'find / grep -c -i                           = %s (goal <= 2)\n' "$(ratio "$find_m / $grep_m")"
printf 'load + overlaps / load                      = %s (goal <= 1.2)\n' "$(ratio "$overlaps_m / $plainload_m")"
fi

programmes=${PROGRAMMES:-100000}
guide=$work/guide.xml
"$build/bench/zorv_guidegen" "$programmes" 200 1 >"$guide"
guide_size=$(stat -c %s "$guide")
cat "$guide" >/dev/null
: >"$work/xmllint"
for ((run = 1; run <= runs; ++run)); do
    seconds xmllint --stream --noout "$guide" >>"$work/xmllint"
done
xmllint_s=$(median <"$work/xmllint")

if [ "$part" != rules ]; then
: >"$work/import"
for ((run = 1; run <= runs; ++run)); do
    rm -f "$work/import.zvd" "$work/import.ZVC"
    seconds "$build/src/zorv" --import-xmltv "$guide" --title river "$work/import.zvd" >>"$work/import"
done
import_s=$(median <"$work/import")
guide_window=$(env QT_QPA_PLATFORM=offscreen "$build/bench/zorv_bench_guide" "$guide" 2>/dev/null)
held=$(sed -n 's/^memory held \([0-9]*\) bytes.*/\1/p' <<<"$guide_window")
added=$("$build/src/zorv" --import-xmltv "$guide" --title river "$work/count.zvd")

printf 'guide of %d programmes, %d bytes, %d runs, medians:\n' "$programmes" "$guide_size" "$runs"
printf '  xmllint --stream --noout        %.4f s\n' "$xmllint_s"
printf '  zorv --import-xmltv --title     %.4f s   (%s)\n' "$import_s" "$added"
printf '  guide window: %s\n' "$(head -n 1 <<<"$guide_window")"
printf 'import / xmllint --stream                   = %s (goal <= 1.5)\n' "$(ratio "$import_s / $xmllint_s")"
printf 'guide window memory / guide file            = %s (goal <= 2)\n' "$(ratio "$held / $guide_size")"
fi

if [ "$part" != guide ]; then
"$build/bench/zorv_bench_rules" write "$work/rules.zvr"
# xmllint again beside each run, so that a machine busy with other work weighs on both alike.
: >"$work/rules_import" ; : >"$work/rules_match" ; : >"$work/rules_xmllint"
for ((run = 1; run <= runs; ++run)); do
    seconds xmllint --stream --noout "$guide" >>"$work/rules_xmllint"
    rm -f "$work/rules.zvd" "$work/rules.ZVC"
    seconds "$build/src/zorv" --import-xmltv "$guide" "$work/rules.zvd" --rules >>"$work/rules_import"
    # Every run writes the same list, byte for byte.
    if [ "$run" = 1 ]; then
        cp "$work/rules.zvd" "$work/rules.first"
    elif ! cmp -s "$work/rules.zvd" "$work/rules.first"; then
        echo "compare.sh: run $run of the import --rules wrote another list than run 1" >&2
        exit 1
    fi
    seconds "$build/bench/zorv_bench_rules" "$guide" "$work/rules.zvr" >>"$work/rules_match"
done
rules_import_s=$(median <"$work/rules_import")
rules_match_s=$(median <"$work/rules_match")
rules_xmllint_s=$(median <"$work/rules_xmllint")
rm -f "$work/rules.zvd" "$work/rules.ZVC"
rules_added=$("$build/src/zorv" --import-xmltv "$guide" "$work/rules.zvd" --rules | tail -n 1)
# RULES_LIST=FILE keeps the list the import wrote in FILE, or where FILE is there already compares
# the list with it: the list of one build against another's.
if [ -n "${RULES_LIST:-}" ]; then
    if [ ! -e "$RULES_LIST" ]; then
        cp "$work/rules.zvd" "$RULES_LIST"
    elif ! cmp "$work/rules.zvd" "$RULES_LIST"; then
        echo "compare.sh: the import --rules wrote another list than $RULES_LIST" >&2
        exit 1
    fi
fi

printf 'guide of %d programmes, %d bytes, forty watch rules, %d runs, medians:\n' "$programmes" "$guide_size" "$runs"
printf '  xmllint --stream --noout        %.4f s\n' "$rules_xmllint_s"
printf '  zorv --import-xmltv --rules     %.4f s   (%s)\n' "$rules_import_s" "$rules_added"
printf '  reading and matching alone      %.4f s   (%s)\n' "$rules_match_s" \
    "$("$build/bench/zorv_bench_rules" "$guide" "$work/rules.zvr")"
printf 'import --rules / xmllint --stream           = %s (goal <= 1.5)\n' "$(ratio "$rules_import_s / $rules_xmllint_s")"
fi
