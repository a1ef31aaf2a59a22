#!/usr/bin/env bash
# The whole program on a private Xvfb, beside a bare Qt Widgets window that this script builds:
# the time from starting a process to the X server mapping its first window (median, minimum
# and maximum over the runs), its resident memory two seconds after start, and, for
# `kestrova --simulate=2.4g` (virtual mouse included), the CPU it uses while idle. Peers that
# are installed are measured the same way. Not a test: it prints figures, and one line
# "figure NAME VALUE" per figure for scripts/bench.sh.
# Usage: scripts/bench_startup.sh [RUNS]   (default 15, after one warm-up run)
# KESTROVA_BENCH_IDLE_SECONDS: length of the idle measurement (default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTROVA_BUILD_DIR:-$root/build}
program=$build/src/cli/kestrova
runs=${1:-15}
idle_seconds=${KESTROVA_BENCH_IDLE_SECONDS:-60}
for tool in Xvfb xev stdbuf g++ pkg-config; do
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

# The reference: the least a Qt Widgets program does to show a window.
cat >"$work/bare.cpp" <<'CPP'
#include <QApplication>
#include <QWidget>
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(960, 640);
    window.show();
    return app.exec();
}
CPP
g++ -O2 -fPIC -std=c++17 "$work/bare.cpp" -o "$work/bare-qt-window" $(pkg-config --cflags --libs Qt6Widgets)

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config KESTROVA_DATA_DIR=$work/Data
unset QT_QPA_PLATFORM

# xev reports every window the server maps on the root; the first map after a start is the
# process's window. Its lines are read as they come, so the time is taken when the map happens.
coproc XEV { exec stdbuf -oL xev -root -event substructure; }
sleep 0.5 # xev -root prints nothing of its own; give it time to select the events

now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }

# CPU time in nanoseconds of every thread of a process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }

# measure NAME COMMAND...: start-up and memory over the runs.
measure() {
  local name=$1
  shift
  local times=() rss="" run start pid mapped line
  for run in $(seq 0 "$runs"); do
    start=$(now_us)
    "$@" >/dev/null 2>"$work/stderr" &
    pid=$!
    mapped=""
    while read -r -t 10 line <&"${XEV[0]}"; do
      case $line in MapNotify*) mapped=$(now_us); break ;; esac
    done
    [ -n "$mapped" ] || { echo "bench_startup: no window of $name appeared" >&2; cat "$work/stderr" >&2; exit 1; }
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
  local sorted count median
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  count=${#sorted[@]}
  if (( count % 2 )); then
    median=${sorted[count / 2]}
  else
    median=$(( (sorted[count / 2 - 1] + sorted[count / 2]) / 2 ))
  fi
  echo "$name: start-up to the first mapped window over $count runs: median ${median} ms," \
    "min ${sorted[0]} ms, max ${sorted[count - 1]} ms; resident memory 2 s after start: ${rss} kB"
  echo "figure ${name}_startup_ms $median"
  echo "figure ${name}_rss_kb $rss"
}

measure bare "$work/bare-qt-window"
measure kestrova "$program" --simulate=2.4g
for peer in piper solaar; do
  if command -v "$peer" >/dev/null; then
    measure "$peer" "$peer"
  else
    echo "$peer: not installed, not measured"
  fi
done

# The whole simulated program idle: its window mapped, the virtual mouse sending its battery
# packet every two seconds, nothing else happening.
"$program" --simulate=2.4g >/dev/null 2>"$work/stderr" &
pid=$!
while read -r -t 10 line <&"${XEV[0]}"; do
  case $line in MapNotify*) break ;; esac
done
sleep 5
before=$(cpu_ns "$pid")
start=$(now_us)
sleep "$idle_seconds"
after=$(cpu_ns "$pid")
end=$(now_us)
kill -TERM "$pid"
wait "$pid" || true
pct=$(awk -v c=$(( after - before )) -v w=$(( (end - start) * 1000 )) 'BEGIN {printf "%.4f", 100 * c / w}')
echo "kestrova --simulate=2.4g idle on Xvfb over ${idle_seconds} s: ${pct} % of one core"
echo "figure kestrova_idle_pct $pct"
