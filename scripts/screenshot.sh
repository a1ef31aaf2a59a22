#!/usr/bin/env bash
# Takes the README's picture of the main window again (docs/screenshot.png): the built program
# against the virtual mouse over the cable and the 2.4 GHz receiver, in English, on a private
# Xvfb under openbox, with a fresh Data folder, the window at SIZE so that the whole page shows.
# The AppStream metainfo gives the picture's size (packaging/kestrova.metainfo.xml.in); keep the
# two alike.
# Usage: scripts/screenshot.sh [SIZE]   (default 1200x1170)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTROVA_BUILD_DIR:-$root/build}
program=$build/src/cli/kestrova
size=${1:-1200x1170}
out=$root/docs/screenshot.png
fail() { echo "screenshot.sh: $*" >&2; exit 1; }
for tool in Xvfb openbox xdotool xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test)"
done
[ -x "$program" ] || KESTROVA_TESTS=OFF "$root/scripts/build.sh"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The X server picks a free display and writes its number to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache KESTROVA_DATA_DIR=$work/Data LANGUAGE=en_US
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
unset QT_QPA_PLATFORM
mkdir -p "$KESTROVA_DATA_DIR"
printf '[SETTING]\nlanId=2\n' >"$KESTROVA_DATA_DIR/CONFIG.ini"
"$program" --simulate=cable,2.4g >"$work/program.log" 2>&1 &
pids+=($!)

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kestrova gaming mouse$' | head -n 1) ||
  fail "the main window did not appear: $(cat "$work/program.log")"
xdotool windowsize "$window" "${size%x*}" "${size#*x}"
xdotool mousemove 0 0
# Long enough for the receiver's first report to show its chip and for the new size to be drawn.
sleep 3
xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$out"
echo "$out: $(pngtopnm "$out" | head -c 20 | sed -n 2p)"
