#!/usr/bin/env bash
# Generates a data file of a million entries and times the program's load and save against the
# reference commands, each pair in turn, several times; prints the medians and their ratios.
# ZORV_BUILD_DIR chooses the build folder; COUNT and RUNS change the size and the number of runs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORV_BUILD_DIR:-$top/build}
count=${COUNT:-1000000}
runs=${RUNS:-9}
cmake --build "$build" --target zorv_gen zorv_bench >/dev/null
gen=$build/bench/zorv_gen
bench=$build/bench/zorv_bench

work=$(mktemp -d "${TMPDIR:-/tmp}/zorv-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/week.zvd
"$gen" "$count" 1 "$work/week.ZVC" >"$data"
size=$(stat -c %s "$data")

# Seconds taken by a command, from the monotonic clock.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", (e - s) / 1e9 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cat "$data" >/dev/null # the file in the page cache for every run alike
: >"$work/sort" ; : >"$work/load" ; : >"$work/dd" ; : >"$work/save" ; : >"$work/rss"
for ((run = 1; run <= runs; ++run)); do
    seconds env LC_ALL=C sort -f --parallel=1 "$data" >>"$work/sort"
    seconds /usr/bin/time -f %M -o "$work/rss.one" "$bench" load "$data" >>"$work/load"
    cat "$work/rss.one" >>"$work/rss"
    seconds dd if="$data" of="$work/copy.zvd" bs=1M conv=fsync >>"$work/dd"
    seconds "$bench" save "$data" "$work/out.zvd" >>"$work/save"
done

sort_s=$(median <"$work/sort")
load_s=$(median <"$work/load")
dd_s=$(median <"$work/dd")
save_s=$(median <"$work/save")
rss_kb=$(median <"$work/rss")

printf 'entries %d, file %d bytes, %d runs, medians:\n' "$count" "$size" "$runs"
printf '  sort -f        %.3f s\n  zorv load      %.3f s   peak RSS %d KiB\n' "$sort_s" "$load_s" "$rss_kb"
printf '  dd conv=fsync  %.3f s\n  zorv save      %.3f s\n' "$dd_s" "$save_s"
ratio() { awk "BEGIN { printf \"%.3f\", $1 }"; }
printf 'load / sort -f          = %s (target <= 0.25)\n' "$(ratio "$load_s / $sort_s")"
printf 'save / (load + dd)      = %s (target <= 1.5)\n' "$(ratio "$save_s / ($load_s + $dd_s)")"
printf 'load peak RSS / file    = %s (target <= 3)\n' "$(ratio "$rss_kb * 1024 / $size")"
