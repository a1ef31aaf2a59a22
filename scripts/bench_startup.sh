#!/usr/bin/env bash
# The whole program on a private Xvfb with a private session bus and a tray host on it, beside
# two reference programs that this script builds (a bare Qt Widgets window and a bare Qt program
# that shows only a tray icon) and the installed peers (Debian's piper and solaar, installed here
# when missing). Figures: start-up to the first mapped window (median, minimum and maximum over
# the runs) and, for kestrova, to the window fully built and painted; resident memory 2 s after
# start; kestrova's memory 60 s after its window was closed to the tray, the time from the tray
# icon's click to the window painted again, `kestrova --background`'s memory 2 s after start,
# and the CPU `kestrova --simulate=2.4g` uses while idle. Each budget figure is printed beside
# its budget. Not a test: it prints figures, and one line "figure NAME VALUE" per figure; with
# KESTROVA_BENCH_BUDGETS set, one line "LABEL|VALUE|UNIT|BUDGET|met or MISSED" per budget is
# added to that file (for scripts/bench.sh).
# Usage: scripts/bench_startup.sh [RUNS]   (default 15, after one warm-up run)
# KESTROVA_BENCH_IDLE_SECONDS: length of the idle measurement (default 60).
# KESTROVA_BENCH_TRAY_SECONDS: how long the window stays in the tray before memory is read
# (default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTROVA_BUILD_DIR:-$root/build}
program=$build/src/cli/kestrova
runs=${1:-15}
idle_seconds=${KESTROVA_BENCH_IDLE_SECONDS:-60}
tray_seconds=${KESTROVA_BENCH_TRAY_SECONDS:-60}
for tool in Xvfb xev stdbuf g++ pkg-config dbus-daemon dbus-send /usr/bin/python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test)"
done
# The peers the figures are compared with (KESTROVA_BENCH_PEERS="" leaves them out).
peers=(${KESTROVA_BENCH_PEERS-piper solaar})
# The tray host below is a D-Bus service in Python.
missing=()
for p in "${peers[@]}" python3-dbus python3-gi; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
[ -x "$program" ] || KESTROVA_TESTS=OFF "$root/scripts/build.sh"

work=$(mktemp -d)
xvfb_pid=""
bus_pid=""
watcher_pid=""
cleanup() {
  [ -n "${XEV_PID:-}" ] && kill "$XEV_PID" 2>/dev/null || true
  [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The references: the least a Qt Widgets program does to show a window, and to show a tray icon.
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
cat >"$work/bare_tray.cpp" <<'CPP'
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::darkGreen);
    QSystemTrayIcon icon(QIcon{pixmap});
    icon.show();
    return app.exec();
}
CPP
# What a window manager sends when the user closes a window.
cat >"$work/close_window.c" <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(NULL);
    if (!display || argc < 2)
        return 1;
    Window window = strtoul(argv[1], NULL, 0);
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return 0;
}
C
g++ -O2 -fPIC -std=c++17 "$work/bare.cpp" -o "$work/bare-qt-window" $(pkg-config --cflags --libs Qt6Widgets)
g++ -O2 -fPIC -std=c++17 "$work/bare_tray.cpp" -o "$work/bare-qt-tray" $(pkg-config --cflags --libs Qt6Widgets)
gcc -O2 "$work/close_window.c" -o "$work/close-window" -lX11

# A tray host on the private session bus: the watcher of status notifier items, which logs each
# item that registers, so that the script can click it.
cat >"$work/tray_host.py" <<'PY'
import dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
WATCHER = "org.kde.StatusNotifierWatcher"

class Watcher(dbus.service.Object):
    def __init__(self):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.items = []

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        name = sender if service.startswith("/") else service
        self.items.append(name)
        print("item", name, flush=True)
        self.StatusNotifierItemRegistered(name)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, name):
        pass

    def properties(self):
        return {"IsStatusNotifierHostRegistered": True, "ProtocolVersion": dbus.Int32(0),
                "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s")}

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.properties()[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties()

    # Qt reads IsStatusNotifierHostRegistered through introspection, which must list it.
    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature="s")
    def Introspect(self):
        return """<node><interface name="org.kde.StatusNotifierWatcher">
<method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
<method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
<signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
<property name="ProtocolVersion" type="i" access="read"/>
<property name="RegisteredStatusNotifierItems" type="as" access="read"/>
</interface><interface name="org.freedesktop.DBus.Properties">
<method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
<method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
</interface></node>"""

watcher = Watcher()
owned = dbus.service.BusName(WATCHER, bus)
print("ready", flush=True)
GLib.MainLoop().run()
PY

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config KESTROVA_DATA_DIR=$work/Data
# kestrova's checked skins start out unkept: its warm-up run, which is not counted, keeps them,
# as the first start after an install or an edit of a skin does.
export XDG_CACHE_HOME=$work/cache
unset QT_QPA_PLATFORM
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" &
bus_pid=$!
until [ -s "$work/bus" ]; do sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
/usr/bin/python3 "$work/tray_host.py" >"$work/tray.log" 2>&1 &
watcher_pid=$!
until grep -q '^ready' "$work/tray.log"; do
  kill -0 "$watcher_pid" 2>/dev/null || { echo "bench_startup: the tray host did not start" >&2; cat "$work/tray.log" >&2; exit 1; }
  sleep 0.05
done

# xev reports every window the server maps on the root; the first map after a start is the
# process's window. Its lines are read as they come, so the time is taken when the map happens.
coproc XEV { exec stdbuf -oL xev -root -event substructure; }
sleep 0.5 # xev -root prints nothing of its own; give it time to select the events

# fail MESSAGE: ends the script with the message and what the last program measured wrote.
fail() {
  echo "bench_startup: $1" >&2
  tail -n 20 "$work/stderr" | sed 's/^/  /' >&2
  exit 1
}
declare -A figures=()
figure() { figures[$1]=$2; echo "figure $1 $2"; }

now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }

# CPU time in nanoseconds of every thread of a process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
# rss_parts PID: what the resident memory is made of (anonymous memory, the files mapped), and
# the mappings that hold most of it, for the reason behind a memory figure.
rss_parts() {
  { awk '/^(RssAnon|RssFile|RssShmem)/ {printf "%s %s kB  ", $1, $2}' "/proc/$1/status"
    awk '/^(Pss|Pss_Anon|Pss_File):/ {printf "%s %s kB  ", $1, $2}' "/proc/$1/smaps_rollup"; echo; }
  awk '/^[0-9a-f]+-[0-9a-f]+ / {name = ($6 == "" ? "[anonymous]" : $6)} /^Rss:/ {rss[name] += $2}
       END {for (n in rss) print rss[n], n}' "/proc/$1/smaps" | sort -rn | head -n 8 | sed 's/^/    /'
}

# wait_map: waits for the next window mapped; sets mapped (the time) and window (its id).
wait_map() {
  local line
  mapped=""
  window=""
  while read -r -t 10 line <&"${XEV[0]}"; do
    case $line in
      MapNotify*) mapped=$(now_us) ;;
      *window*override*) if [ -n "$mapped" ]; then window=$(sed -n 's/.*, window \(0x[0-9a-f]*\),.*/\1/p' <<<"$line"); break; fi ;;
    esac
  done
  [ -n "$mapped" ]
}
drain_x() { local line; while read -r -t 0.2 line <&"${XEV[0]}"; do :; done; }

# painted_at FILE N: the time of kestrova's Nth "painted" report in FILE, waiting up to 10 s.
painted_at() {
  local n=$2 tries=0 value=""
  while [ $tries -lt 1000 ]; do
    value=$({ grep '^kestrova: painted ' "$1" || true; } | sed -n "${n}p" | awk '{print $3}')
    [ -n "$value" ] && { echo "$value"; return 0; }
    tries=$((tries + 1))
    sleep 0.01
  done
  return 1
}

# wait_item COUNT: waits up to 10 s for more than COUNT items to have registered with the tray.
wait_item() {
  local tries=0
  until [ "$(grep -c '^item ' "$work/tray.log" || true)" -gt "$1" ]; do
    tries=$((tries + 1))
    [ $tries -lt 500 ] || return 1
    sleep 0.02
  done
}

# stats NAME LABEL VALUES...: median, min, max of the values as a line and a figure.
median_of() {
  local sorted count
  sorted=($(printf '%s\n' "$@" | sort -n))
  count=${#sorted[@]}
  if (( count % 2 )); then
    echo "${sorted[count / 2]} ${sorted[0]} ${sorted[count - 1]} $count"
  else
    echo "$(( (sorted[count / 2 - 1] + sorted[count / 2]) / 2 )) ${sorted[0]} ${sorted[count - 1]} $count"
  fi
}

# measure NAME COMMAND...: start-up and memory over the runs; for kestrova also to painted.
measure() {
  local name=$1
  shift
  local times=() painted_times=() rss="" run start pid painted
  for run in $(seq 0 "$runs"); do
    start=$(now_us)
    KESTROVA_REPORT_PAINTS=1 "$@" >/dev/null 2>"$work/stderr" &
    pid=$!
    if ! wait_map; then
      echo "$name: no window appeared within 10 s; not measured. Its output:"
      tail -n 5 "$work/stderr" | sed 's/^/  /'
      kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" || true
      return 0
    fi
    if [ "$name" = kestrova ]; then
      painted=$(painted_at "$work/stderr" 1) || fail "kestrova reported no paint"
      [ "$run" -eq 0 ] || painted_times+=($(( (painted - start) / 1000 )))
    fi
    if [ "$run" -eq 1 ]; then
      sleep 2
      rss=$(rss_kb "$pid")
    fi
    kill -TERM "$pid"
    wait "$pid" || true
    drain_x
    [ "$run" -eq 0 ] || times+=($(( (mapped - start) / 1000 )))
  done
  local median min max count
  read -r median min max count <<<"$(median_of "${times[@]}")"
  echo "$name: start-up to the first mapped window over $count runs: median ${median} ms," \
    "min ${min} ms, max ${max} ms; resident memory 2 s after start: ${rss} kB"
  figure ${name}_startup_ms $median
  figure ${name}_rss_kb $rss
  if [ ${#painted_times[@]} -gt 0 ]; then
    read -r median min max count <<<"$(median_of "${painted_times[@]}")"
    echo "$name: start-up to the window built and painted over $count runs: median ${median} ms, min ${min} ms, max ${max} ms"
    figure ${name}_painted_ms $median
  fi
}

measure bare "$work/bare-qt-window"
measure kestrova "$program" --simulate=2.4g
for peer in "${peers[@]}"; do
  if command -v "$peer" >/dev/null; then
    measure "$peer" "$peer"
  else
    echo "$peer: not installed, not measured"
  fi
done

# The bare tray program: its memory 2 s after its icon is in the tray.
items=$(grep -c '^item ' "$work/tray.log" || true)
"$work/bare-qt-tray" >/dev/null 2>"$work/stderr" &
pid=$!
wait_item "$items" || fail "the bare tray program's icon did not reach the tray"
sleep 2
tray_rss=$(rss_kb "$pid")
tray_parts=$(rss_parts "$pid")
kill -TERM "$pid"
wait "$pid" || true
echo "bare tray program: resident memory 2 s after its icon was in the tray: ${tray_rss} kB"
echo "  made of: $tray_parts"
figure bare_tray_rss_kb $tray_rss

# kestrova in the tray: closed there once painted, its memory after tray_seconds, then its
# icon clicked and the time to the window painted again; then five more closes and clicks a
# second apart.
items=$(grep -c '^item ' "$work/tray.log" || true)
KESTROVA_REPORT_PAINTS=1 "$program" --simulate=2.4g >/dev/null 2>"$work/stderr" &
pid=$!
wait_map || fail "kestrova showed no window"
painted_at "$work/stderr" 1 >/dev/null
wait_item "$items" || fail "kestrova's icon did not reach the tray"
item=$(grep '^item ' "$work/tray.log" | tail -n 1 | awk '{print $2}')
close_and_show() { # close_and_show SECONDS_IN_TRAY N: sets shown_ms; tray_rss_kb when asked
  "$work/close-window" "$window"
  local line unmapped=""
  while read -r -t 10 line <&"${XEV[0]}"; do case $line in UnmapNotify*) unmapped=1; break ;; esac; done
  [ -n "$unmapped" ] || fail "kestrova's window did not go to the tray"
  drain_x
  sleep "$1"
  if [ "$1" -ge "$tray_seconds" ]; then
    in_tray_rss=$(rss_kb "$pid")
    in_tray_parts=$(rss_parts "$pid")
  fi
  local start painted
  start=$(now_us)
  dbus-send --session --type=method_call --dest="$item" /StatusNotifierItem org.kde.StatusNotifierItem.Activate int32:0 int32:0
  painted=$(painted_at "$work/stderr" "$2") || fail "kestrova's window was not painted again"
  shown_ms=$(( (painted - start) / 1000 ))
  wait_map || true
  drain_x
}
close_and_show "$tray_seconds" 2
tray_show_ms=$shown_ms
quick=()
for n in 3 4 5 6 7; do
  close_and_show 1 "$n"
  quick+=("$shown_ms")
done
kill -TERM "$pid"
wait "$pid" || true
drain_x
read -r quick_median quick_min quick_max quick_count <<<"$(median_of "${quick[@]}")"
echo "kestrova --simulate=2.4g: resident memory ${tray_seconds} s after its window was closed to the tray: ${in_tray_rss} kB"
echo "  made of: $in_tray_parts"
echo "kestrova: the tray icon clicked after ${tray_seconds} s to the window painted: ${tray_show_ms} ms;" \
  "after 1 s in the tray, over ${quick_count} clicks: median ${quick_median} ms, min ${quick_min}, max ${quick_max}"
figure kestrova_tray_rss_kb $in_tray_rss
figure kestrova_tray_show_ms $tray_show_ms
figure kestrova_tray_quick_show_ms $quick_median

# kestrova --background: no window, no tray icon; its memory 2 s after start, and 10 s after,
# once its start has settled (at 4 s it gives back what only the start ran through).
"$program" --background --simulate=2.4g >/dev/null 2>"$work/stderr" &
pid=$!
sleep 2
background_rss=$(rss_kb "$pid")
background_parts=$(rss_parts "$pid")
sleep 8
settled_rss=$(rss_kb "$pid")
settled_parts=$(rss_parts "$pid")
kill -TERM "$pid"
wait "$pid" || true
echo "kestrova --background --simulate=2.4g: resident memory 2 s after start: ${background_rss} kB"
echo "  made of: $background_parts"
echo "  10 s after start: ${settled_rss} kB, made of: $settled_parts"
figure kestrova_background_rss_kb $background_rss
figure kestrova_background_settled_rss_kb $settled_rss

# The whole simulated program idle: its window mapped, the virtual mouse sending its battery
# packet every two seconds, nothing else happening.
"$program" --simulate=2.4g >/dev/null 2>"$work/stderr" &
pid=$!
wait_map || true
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
figure kestrova_idle_pct $pct

# The budgets, each beside its figure.
budget() { # budget LABEL VALUE UNIT BUDGET OK
  local mark=MISSED
  [ "$5" -eq 1 ] && mark=met
  printf '  %-74s %9s %-3s (budget %s) %s\n' "$1" "$2" "$3" "$4" "$mark"
  [ -z "${KESTROVA_BENCH_BUDGETS:-}" ] || echo "$1|$2|$3|$4|$mark" >>"$KESTROVA_BENCH_BUDGETS"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN {print (a <= b) ? 1 : 0}'; }
echo
echo "Budgets (the machine's other load included)"
fastest=""
for peer in "${peers[@]}"; do
  v=${figures[${peer}_startup_ms]:-}
  [ -n "$v" ] && { [ -z "$fastest" ] || [ "$v" -lt "${figures[${fastest}_startup_ms]}" ]; } && fastest=$peer
done
painted=${figures[kestrova_painted_ms]}
if [ -n "$fastest" ]; then
  r=$(ratio "$painted" "${figures[${fastest}_startup_ms]}")
  budget "start-up to painted, ${painted} ms, against the fastest peer ($fastest, ${figures[${fastest}_startup_ms]} ms to mapped)" \
    "$r" x "<= 0.3" "$(at_most "$r" 0.3)"
else
  echo "  start-up against the fastest peer: no peer could be measured"
fi
r=$(ratio "$painted" "${figures[bare_startup_ms]}")
budget "start-up to painted, ${painted} ms, against the bare window (${figures[bare_startup_ms]} ms to mapped)" \
  "$r" x "<= 3" "$(at_most "$r" 3)"
r=$(ratio "${figures[kestrova_tray_rss_kb]}" "${figures[bare_tray_rss_kb]}")
budget "memory ${tray_seconds} s in the tray, $((figures[kestrova_tray_rss_kb] / 1024)) MB, against the bare tray program ($((figures[bare_tray_rss_kb] / 1024)) MB)" \
  "$r" x "<= 1.3" "$(at_most "$r" 1.3)"
budget "the tray icon clicked after ${tray_seconds} s in the tray to the window painted" \
  "${figures[kestrova_tray_show_ms]}" ms "<= 100" "$(at_most "${figures[kestrova_tray_show_ms]}" 100)"
budget "  the same after 1 s in the tray (median of ${quick_count})" \
  "${figures[kestrova_tray_quick_show_ms]}" ms "<= 100" "$(at_most "${figures[kestrova_tray_quick_show_ms]}" 100)"
r=$(ratio "${figures[kestrova_background_rss_kb]}" "${figures[bare_tray_rss_kb]}")
budget "memory of --background 2 s after start, $((figures[kestrova_background_rss_kb] / 1024)) MB, against the bare tray program" \
  "$r" x "<= 0.6" "$(at_most "$r" 0.6)"
budget "idle, whole kestrova --simulate=2.4g on Xvfb" "${figures[kestrova_idle_pct]}" % "<= 0.1" \
  "$(at_most "${figures[kestrova_idle_pct]}" 0.1)"
