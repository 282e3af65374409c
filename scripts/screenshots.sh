#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's pictures of the main window and the Add dialog: the built program with a sample
# week of entries, in a private X display (Xvfb and openbox).
# Usage: scripts/screenshots.sh        (writes docs/main-window.png, docs/add-dialog.png and
#                                       docs/guide-window.png)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
zorv_need_packages "${ZORV_BUILD_PACKAGES[@]}" "${ZORV_SCREENSHOT_PACKAGES[@]}"
build=${ZORV_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target zorv -j"$(nproc)"

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The program in a folder of its own, so that its settings file is the one written here.
cp "$build/src/zorv" "$build/src/ZORV.HLP" "$work/"

# A week from today, so that the Add dialog's preset year matches the list.
day() { date -d "today + $1 days" +%Y-%m-%d; }
# Windows-1252 text with CR LF line ends, as the program writes its files.
crlf() { sed 's/$/\r/' | iconv -f UTF-8 -t WINDOWS-1252; }

crlf >"$work/week.ZVC" <<'EOF'
3SAT 3sat
ARTE Arte
BBC4 BBC Four
DLF  Deutschlandfunk
R3   BBC Radio 3
R4   BBC Radio 4
WDR3 WDR 3 Kultur
WS   BBC World Service
EOF

crlf >"$work/week.zvd" <<EOF
$(day 0) 19:30-21:00 R3   + Evening concert: Brahms and Schubert
$(day 0) 22:45-23:30 BBC4 ? The sky at night
$(day 1) 06:00-06:30 WS   - World news and business report
$(day 1) 20:15-21:45 ARTE + Café society: a film portrait
$(day 1) 23:05-00:00 DLF  ? Late night jazz
$(day 2) 11:00-12:00 R4   - Woman's hour
$(day 2) 18:30-19:00 R4   + The archers omnibus
$(day 2) 21:00-22:30 3SAT + Vienna state opera: Die Zauberflöte, act 1
$(day 3) 09:00-10:00 R3   ? Composer of the week
$(day 3) 20:00-20:45 BBC4 + Great railway journeys
$(day 4) 14:15-15:00 WDR3 - Radio play: The lighthouse keeper
$(day 4) 20:15-22:05 ARTE + Thema: the North Sea coast
$(day 5) 19:00-21:30 WDR3 + Live from the Philharmonie
$(day 5) 23:30-01:00 DLF  ? Long night of the short story
$(day 6) 10:30-11:15 BBC4 - Antiques on the road
EOF
# The program keeps its list sorted; so does the file it would write.
LC_ALL=C sort -o "$work/week.zvd" "$work/week.zvd"

cat >"$work/zorv.INI" <<EOF
[ZORV]
DataFile=week.zvd
ShowDuration=1
ShowToolBar=1
ShowHints=1
WndLeft=40
WndTop=40
WndHeight=420
WndWidth=720
EOF

# A small TV guide of tonight and tomorrow, in the machine's own zone.
stamp() { date -d "today + $1 days $2" '+%Y%m%d%H%M%S %z'; }
programme() {
    printf '  <programme start="%s" stop="%s" channel="%s">\n    <title lang="en">%s</title>\n' \
        "$(stamp "$1" "$2")" "$(stamp "$1" "$3")" "$4" "$5"
    [ -z "${6:-}" ] || printf '    <sub-title lang="en">%s</sub-title>\n' "$6"
    printf '    <desc lang="en">%s</desc>\n  </programme>\n' "${7:-}"
}
{
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<tv generator-info-name="tv_grab_example">'
    echo '  <channel id="bbc4.example"><display-name>BBC Four</display-name></channel>'
    echo '  <channel id="r3.example"><display-name>BBC Radio 3</display-name></channel>'
    echo '  <channel id="arte.example"><display-name>Arte</display-name></channel>'
    echo '  <channel id="dlf.example"><display-name>Deutschlandfunk</display-name></channel>'
    programme 1 19:00 20:00 bbc4.example "Secrets of the museum" "The silver vaults" "Behind the scenes of a great collection."
    programme 1 20:00 21:00 bbc4.example "The sky at night" "Comets" "What the comets of this winter will show, and where to look for them after dark."
    programme 1 21:00 22:30 bbc4.example "Great railway journeys" "From Milan to Naples" "By train along the coast of Italy."
    programme 1 22:30 23:15 bbc4.example "Storyville" "" "A documentary on the last lighthouse keepers."
    programme 1 19:30 21:30 r3.example "Radio 3 in concert" "Brahms and Schubert" "Live from the Wigmore Hall."
    programme 1 21:30 22:00 r3.example "The verb" "" "Poetry and language."
    programme 1 20:15 21:45 arte.example "Die Zauberflöte" "Act one" "Mozart at the Vienna state opera."
    programme 1 23:05 23:59 dlf.example "Late night jazz" "" "Records from the archive."
    programme 2 20:00 21:00 bbc4.example "The sky at night" "Moons of Jupiter" "A tour of the moons."
    echo '</tv>'
} >"$work/tonight.xml"

# Xvfb picks a free display and writes its number into the pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 number <"$work/display"
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

(cd "$work" && exec ./zorv) &
zorv=$!
pids=("$zorv" "${pids[@]}")

window() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }
key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.3
}

main=$(window Zorv)
xdotool windowactivate --sync "$main"
sleep 0.5
key Down Down
mkdir -p "$top/docs"
import -window "$main" "$top/docs/main-window.png"

key Insert
add=$(window Add)
sleep 0.5
# Month and day after the preset year, the times (leaving the end time fills in the duration), the
# record mark Yes, a channel and the start of a title.
xdotool type --delay 60 "$(date -d 'today + 2 days' +%m%d)"
key Tab space Tab
xdotool type --delay 60 2000
key Tab
xdotool type --delay 60 2130
key Tab Tab
xdotool type --delay 60 R3
key Tab
xdotool type --delay 60 "Choral evensong from"
sleep 0.5
import -window "$add" "$top/docs/add-dialog.png"

key Escape
xdotool windowactivate --sync "$main"
# File > Import guide...: the guide's path typed into the file dialog, then the window as it opens.
key ctrl+i
chooser=$(window "Import guide")
sleep 0.5
xdotool type --delay 20 "$work/tonight.xml"
key Return
guide=$(window "Zorv: Guide")
xdotool windowsize "$guide" 860 520
xdotool windowactivate --sync "$guide"
sleep 0.5
# BBC Four tonight, two of its programmes chosen, as a user clicks them.
click() {
    xdotool mousemove --window "$guide" "$1" "$2" click 1
    sleep 0.3
}
click 50 72
click 550 126
xdotool keydown shift
click 550 146
xdotool keyup shift
sleep 0.5
import -window "$guide" "$top/docs/guide-window.png"
key Escape
xdotool windowactivate --sync "$main"
key alt+x
sleep 0.5
confirm=$(xdotool search --onlyvisible --name '^Confirm$' 2>/dev/null | head -n 1 || true)
if [ -n "$confirm" ]; then
    key n
fi
for _ in $(seq 100); do
    case $(ps -o stat= -p "$zorv" || true) in "" | Z*) break ;; esac
    sleep 0.2
done
echo "written: docs/main-window.png docs/add-dialog.png docs/guide-window.png"
