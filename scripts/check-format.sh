#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ file of the project (src, tests, bench, fuzz, resources) is formatted as the
# root .clang-format says, with clang-format 14 (other versions format some constructs differently).
# Names each file that is not and fails; `clang-format -i FILE` formats one.
# Usage: scripts/check-format.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. "$top/scripts/deps.sh"
zorv_need_packages "${ZORV_FORMAT_PACKAGES[@]}"
formatter=$(command -v clang-format-14 || command -v clang-format)
"$formatter" --version | grep -q 'version 14\.' || {
    echo "error: $formatter is not clang-format 14: $("$formatter" --version)" >&2
    exit 1
}

off=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue # deleted but not yet committed
    if ! "$formatter" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        printf '%s\n' "$file"
        off=$((off + 1))
    fi
done < <(git ls-files -z --cached --others --exclude-standard -- \
    'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' \
    'resources/*.cpp' 'resources/*.h')
if [ "$off" -gt 0 ]; then
    echo "$off files are not formatted as .clang-format says (clang-format -i FILE formats one)" >&2
    exit 1
fi
echo "format: every C++ file as .clang-format says"
