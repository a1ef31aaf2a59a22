#!/usr/bin/env bash
# Builds the benchmarks and runs them against the virtual mouse in real time, then prints every
# figure beside its budget: the runtime's benchmarks (idle CPU and wake-ups, status packets, the
# store save beside the disk's own fsync cost, full applies), the UI thread's longest stall
# during the user's actions, and (scripts/bench_startup.sh) start-up, memory and idle CPU of the
# whole program on Xvfb beside a bare Qt Widgets window. Takes about nine minutes: the idle
# measurements are 60 s each (KESTROVA_BENCH_IDLE_SECONDS shortens them). The machine's other
# load shows in the figures: run it on a quiet machine when you can. Extra arguments go to the
# runtime benchmark program (for instance --benchmark_filter=Idle).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTROVA_BUILD_DIR:-$root/build}
jobs=${KESTROVA_JOBS:-$(nproc)}

"$root/scripts/deps.sh" test
if ! dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q 'install ok installed'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: libbenchmark-dev"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends libbenchmark-dev
fi

cmake -S "$root" -B "$build" -G Ninja -DKESTROVA_TESTS=ON -DKESTROVA_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target kestrova_bench_runtime kestrova_bench_ui kestrova_bench_battery kestrova_bench_service kestrova kestrova-ctl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The store save is measured on the disk the build lives on, not on a RAM-backed /tmp.
KESTROVA_BENCH_DIR=$build "$build/tests/bench/kestrova_bench_runtime" --benchmark_counters_tabular=true \
  --benchmark_out="$work/runtime.json" --benchmark_out_format=json "$@"
"$build/tests/bench/kestrova_bench_ui" --benchmark_counters_tabular=true \
  --benchmark_out="$work/ui.json" --benchmark_out_format=json 2> >(grep -v -e propagateSizeHints -e systemTrayWindowChanged -e 'support raise' >&2)
"$build/tests/bench/kestrova_bench_battery" --benchmark_counters_tabular=true \
  --benchmark_out="$work/battery.json" --benchmark_out_format=json
KESTROVA_BUILD_DIR=$build KESTROVA_BENCH_BUDGETS=$work/budgets.txt "$root/scripts/bench_startup.sh" | tee "$work/startup.txt"
# The session service: round trips over the bus, and the background program's memory.
"$build/tests/bench/kestrova_bench_service" 2> >(grep -v -e propagateSizeHints -e 'fd limit' -e '^kestrova:' >&2)
# The program's idle wake-ups on a real kernel node, in the Linux guest (a figure, no budget).
cmake --build "$build" -j "$jobs" --target test_kernel_program
KESTROVA_GUEST_CACHE=$build/kernel-guest "$root/scripts/kernel_guest.sh" "$build/tests/kernel/test_kernel_program" \
  --gtest_filter='*.Benchmark*' | grep 'wake-ups/s' || echo "kernel guest: no wake-up figure (see above)"

command -v python3 >/dev/null || exit 0
python3 - "$work" <<'PY'
import json, os, sys

work = sys.argv[1]
runs = {}
for name in ("runtime.json", "ui.json", "battery.json"):
    for b in json.load(open(os.path.join(work, name)))["benchmarks"]:
        runs[b["name"]] = b
figures = {}
for line in open(os.path.join(work, "startup.txt")):
    if line.startswith("figure "):
        _, key, value = line.split()
        figures[key] = float(value)

def find(prefix):
    return next((b for name, b in runs.items() if name.startswith(prefix)), None)

def line(label, value, unit, budget, ok):
    mark = "" if ok is None else ("  met" if ok else "  MISSED")
    print(f"  {label:<58} {value:>9} {unit:<5} (budget {budget}){mark}")

print("\nFigures (the machine's other load included)")
for name, label in (("BM_IdleEightListeners", "idle, 2.4 GHz receivers, eight listeners"),
                    ("BM_IdleBoth4kReceivers", "idle, both 4 kHz receivers"),
                    ("BM_IdleCable", "idle, the cable")):
    b = find(name)
    if b and "program_pct" in b:
        line(label + ": program", f"{b['program_pct']:.4f}", "%", "<= 0.05", b["program_pct"] <= 0.05)
        line("  wake-ups of the program's threads", f"{b['wakeups_per_s']:.1f}", "/s", "-", None)
        line("  the virtual mouse's clock pump, apart", f"{b['pump_pct']:.4f}", "%", "-", None)
if "kestrova_idle_pct" in figures:
    v = figures["kestrova_idle_pct"]
    line("idle, whole kestrova --simulate=2.4g on Xvfb", f"{v:.4f}", "%", "<= 0.1", v <= 0.1)
if "kestrova_rss_kb" in figures:
    line(f"memory 2 s after start, window shown (bare window {figures['bare_rss_kb'] / 1024:.0f} MB)",
         f"{figures['kestrova_rss_kb'] / 1024:.1f}", "MB", "-", None)
b = find("BM_StatusPacketToPage/gap_ms:40")
if b and "view_p99_ms" in b:
    late = b.get("late", 0)
    line("status packet to the page view: p99", f"{b['view_p99_ms']:.2f}", "ms", "<= 2", b["view_p99_ms"] <= 2 and late == 0)
    line("status packet to the page view: max", f"{b['view_max_ms']:.2f}", "ms", "<= 5", b["view_max_ms"] <= 5 and late == 0)
    line("status packet to the page view: mean", f"{b['view_mean_ms']:.2f}", "ms", "-", None)
    if late:
        line("  presses that took over a second", f"{late:.0f}", "", "0", False)
b = find("BM_StatusPacketToPage/gap_ms:0")
if b and "view_max_ms" in b:
    line("same, presses back to back: p99 / max", f"{b['view_p99_ms']:.2f} / {b['view_max_ms']:.2f}", "ms", "-", None)
stall, first_open = ("longest_stall_ms", 8), ("first_open_to_painted_ms", 100)
for name, label, (key, budget) in (
        ("BM_StallFullApply", "UI thread's longest stall: a full apply", stall),
        ("BM_StallRescanSixReceivers", "  a rescan, six 2.4 GHz collections arriving", stall),
        ("BM_StallProfileImport", "  a profile import", stall),
        ("BM_StallAddProfileTo200", "  adding a profile to a store of 200", stall),
        ("BM_StallLanguageSwitch", "  a language switch", stall),
        ("BM_StallDpiPopupBurst", "  a DPI popup burst of 20 presses", stall),
        ("BM_FirstOpenPowerSection", "first opening to painted: a folded section (power)", first_open),
        ("BM_FirstOpenPollingSection", "  the polling section", first_open),
        ("BM_FirstOpenButtonMenu", "  a button's function menu", first_open),
        ("BM_FirstOpenMacroEditor", "  the macro editor", first_open)):
    b = find(name)
    if b and key in b:
        line(label, f"{b[key]:.2f}", "ms", f"<= {budget}", b[key] <= budget)
for budget in open(os.path.join(work, "budgets.txt")):
    label, value, unit, limit, mark = budget.rstrip("\n").split("|")
    if not label.startswith("idle, whole"):
        line(label, value, unit, limit, mark == "met")
save = find("BM_Save200ProfileStore")
plain = find("BM_WriteAndFsyncSameBytes")
if save:
    line(f"save of a 200-profile store ({save.get('file_mb', 0):.1f} MB)", f"{save['real_time']:.1f}", "ms", "<= 60", save["real_time"] <= 60)
if plain:
    line("  the disk's own write and fsync of the same bytes", f"{plain['real_time']:.1f}", "ms", "-", None)
for name, label in (("BM_FullApplyCable", "full apply, cable: time / required pauses"),
                    ("BM_FullApply24GHz", "full apply, 2.4 GHz: time / required pauses")):
    b = find(name)
    if b and "worst_ratio" in b:
        line(label, f"{b['worst_ratio']:.4f}", "x", "<= 1.02", b["worst_ratio"] <= 1.02)
for name, label in (("BM_VerifiedAfterResumeHeld", "wake-up to settings verified, 2.4 GHz, mouse held them"),
                    ("BM_VerifiedAfterResumeForgot", "  the same, mouse forgot them (restored)"),
                    ("BM_VerifiedAfterReplugHeld", "replug to settings verified, 2.4 GHz, mouse held them"),
                    ("BM_VerifiedAfterReplugForgot", "  the same, mouse forgot them (restored)")):
    b = find(name)
    if b and "real_time" in b:
        line(label, f"{b['real_time']:.0f}", "ms", "-", None)
b = find("BM_BatteryYearOnDisk")
if b and "bytes_on_disk" in b:
    line(f"battery history, a year ({b['spans_recorded']:.0f} spans, {b['events']:.0f} events), on disk",
         f"{b['bytes_on_disk'] / 1024:.0f}", "KiB", "-", None)
b = find("BM_BatteryPlotPaint30Days")
if b:
    line(f"battery plot, 30 days of heavy use ({b['steps_drawn']:.0f} steps): one paint", f"{b['real_time']:.2f}", "ms",
         "<= 8", b["real_time"] <= 8)
PY
