# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: a command's seconds, the median of a column of them, and a ratio.
# Usage: seconds COMMAND... >>FILE; median <FILE; ratio "A / B"

# Seconds taken by a command, from the monotonic clock. A command that fails ends a script run with
# "set -e" once its time is printed, unless the script set timing_keeps_going=yes for commands that
# are measured whatever they answer.
seconds() {
    local start end status=0
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || status=$?
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", (e - s) / 1e9 }'
    [ "${timing_keeps_going:-}" = yes ] || return "$status"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk "BEGIN { printf \"%.3f\", $1 }"; }
