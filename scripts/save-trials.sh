#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Crash-during-save stress: saves a document of ENTRIES entries TRIALS times, killing each save at a
# random moment, and checks the files after every kill. Defaults: 1000 trials of 200000 entries.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORV_BUILD_DIR:-$top/build}
cmake --build "$build" --target zorv_save_trial >/dev/null
exec "$build/tests/reliability/zorv_save_trial" "${1:-1000}" "${2:-200000}" "${3:-$RANDOM}"
