#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists every source, script and CMake file of the project (resources' and debian/rules among them)
# whose first three lines (after a #! line) lack the line "SPDX-License-Identifier: GPL-3.0-or-later",
# and fails when there is any.
# Usage: scripts/check-licence.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

tag='SPDX-License-Identifier: GPL-3.0-or-later'

# The project's files as git knows them, committed or new, without what .gitignore leaves out.
candidates() {
    git ls-files -z --cached --others --exclude-standard -- CMakeLists.txt src tests bench fuzz resources scripts .ci cmake debian |
        while IFS= read -r -d '' file; do
            [ -f "$file" ] || continue # deleted but not yet committed
            case $file in
            fuzz/corpus/*) ;; # the fuzzers' inputs are data
            *.cpp | *.h | *.py | *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt) printf '%s\n' "$file" ;;
            *) # a name without an extension: a script when it starts with #!
                case ${file##*/} in
                *.*) ;;
                *) if [ "$(head -c 2 "$file")" = '#!' ]; then printf '%s\n' "$file"; fi ;;
                esac
                ;;
            esac
        done
}

# True when the licence line stands in the first three lines, not counting a #! line.
has_licence_line() {
    awk -v tag="$tag" '
        NR == 1 && /^#!/ { skip = 1; next }
        NR > 3 + skip { exit }
        index($0, tag) { found = 1; exit }
        END { exit !found }' "$1"
}

missing=0
while IFS= read -r file; do
    if ! has_licence_line "$file"; then
        printf '%s\n' "$file"
        missing=$((missing + 1))
    fi
done < <(candidates)
if [ "$missing" -gt 0 ]; then
    echo "$missing files lack the line \"$tag\" at their top" >&2
    exit 1
fi
