#!/usr/bin/env bash
# Start-up of `kestrova --simulate=2.4g` on a private Xvfb: the time from starting the process to
# the X server mapping its main window (median, minimum and maximum over the runs), and the
# program's resident memory two seconds after start. Not a test: it prints figures.
# Usage: scripts/bench_startup.sh [RUNS]   (default 15, after one warm-up run)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTROVA_BUILD_DIR:-$root/build}
program=$build/src/cli/kestrova
runs=${1:-15}
for tool in Xvfb xev stdbuf; do
  command -v "$tool" >/dev/null || { echo "bench_startup: $tool is missing (scripts/deps.sh test)" >&2; exit 1; }
done
[ -x "$program" ] || KESTROVA_TESTS=OFF "$root/scripts/build.sh"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "${XEV_PID:-}" ] && kill "$XEV_PID" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config KESTROVA_DATA_DIR=$work/Data
unset QT_QPA_PLATFORM

# xev reports every window the server maps on the root; the first map after a start is the
# main window. Its lines are read as they come, so the time is taken when the map happens.
coproc XEV { exec stdbuf -oL xev -root -event substructure; }
sleep 0.5 # xev -root prints nothing of its own; give it time to select the events

now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }

times=()
rss=""
for run in $(seq 0 "$runs"); do
  start=$(now_us)
  "$program" --simulate=2.4g >/dev/null 2>"$work/stderr" &
  pid=$!
  mapped=""
  while read -r -t 10 line <&"${XEV[0]}"; do
    case $line in MapNotify*) mapped=$(now_us); break ;; esac
  done
  [ -n "$mapped" ] || { echo "bench_startup: no window appeared" >&2; cat "$work/stderr" >&2; exit 1; }
  if [ "$run" -eq 1 ]; then
    sleep 2
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  fi
  kill -TERM "$pid"
  wait "$pid" || true
  # Drain what the window's unmapping printed.
  while read -r -t 0.2 line <&"${XEV[0]}"; do :; done
  [ "$run" -eq 0 ] || times+=($(( (mapped - start) / 1000 )))
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
count=${#sorted[@]}
if (( count % 2 )); then
  median=${sorted[count / 2]}
else
  median=$(( (sorted[count / 2 - 1] + sorted[count / 2]) / 2 ))
fi
echo "start-up to the first mapped window over $count runs: median ${median} ms," \
  "min ${sorted[0]} ms, max ${sorted[count - 1]} ms"
echo "resident memory 2 s after start: $(( rss / 1024 )) MB (${rss} kB)"
