#!/usr/bin/env bash
# Builds the benchmarks and runs them against the virtual mouse in real time, then prints the
# figures beside their targets. Takes about three minutes (the idle measurements are 30 s each;
# KESTROVA_BENCH_IDLE_SECONDS shortens them). Extra arguments go to the benchmark program
# (for instance --benchmark_filter=FullApply).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTROVA_BUILD_DIR:-$root/build}

"$root/scripts/deps.sh" test
if ! dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q 'install ok installed'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: libbenchmark-dev"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends libbenchmark-dev
fi

cmake -S "$root" -B "$build" -G Ninja -DKESTROVA_TESTS=ON -DKESTROVA_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target kestrova_bench_runtime

out=$(mktemp --suffix=.json)
trap 'rm -f "$out"' EXIT
"$build/tests/bench/kestrova_bench_runtime" --benchmark_counters_tabular=true \
  --benchmark_out="$out" --benchmark_out_format=json "$@"

command -v python3 >/dev/null || exit 0
python3 - "$out" <<'PY'
import json, sys

runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}

def find(prefix):
    return next((b for name, b in runs.items() if name.startswith(prefix)), None)

def line(label, value, unit, target, ok):
    mark = "" if ok is None else ("  ok" if ok else "  MISSED")
    print(f"  {label:<52} {value:>9} {unit:<3} (target {target}){mark}")

print("\nFigures")
for name, label in (("BM_FullApplyCable", "full apply, cable: time / required pauses"),
                    ("BM_FullApply24GHz", "full apply, 2.4 GHz: time / required pauses")):
    b = find(name)
    if b and "worst_ratio" in b:
        line(label, f"{b['worst_ratio']:.4f}", "x", "<= 1.02", b["worst_ratio"] <= 1.02)
        line("  of which the writes, without the final save", f"{b['writes_ratio']:.4f}", "x", "-", None)
        line("  the save at the end of the job (longest)", f"{b['longest_tail_ms']:.1f}", "ms", "-", None)
for name, label in (("BM_IdleWithOneReceiver", "idle, one 2.4 GHz receiver (1 listener)"),
                    ("BM_IdleWithEightListeners", "idle, eight listeners")):
    b = find(name)
    if b and "program_pct" in b:
        line(label + ": program", f"{b['program_pct']:.3f}", "%", "<= 0.3", b["program_pct"] <= 0.3)
        line(label + ": whole process", f"{b['process_pct']:.3f}", "%", "-", None)
b = find("BM_IdleMouseOnly")
if b and "process_pct" in b:
    line("idle, the virtual mouse alone (its clock pump)", f"{b['process_pct']:.3f}", "%", "-", None)
b = find("BM_TenMillisecondWakeup")
if b:
    line("one 10 ms pause of a bare thread: CPU per wake-up", f"{b['cpu_time']:.1f}", "us", "-", None)
b = find("BM_IdleReadPass/real_time_reads:0")
if b:
    line("one idle read pass, without waking: CPU", f"{b['cpu_time']:.0f}", "ns", "-", None)
b = find("BM_IdleReadPass/real_time_reads:1")
if b:
    line("the same on the real-time virtual receiver: CPU", f"{b['cpu_time']:.0f}", "ns", "-", None)
b = find("BM_StatusPacketToPage/gap_ms:40")
if b and "view_max_ms" in b:
    ok = b["view_max_ms"] <= 15 and b.get("late", 0) == 0
    line("status packet to the page view: max", f"{b['view_max_ms']:.2f}", "ms", "<= 15", ok)
    if b.get("late", 0):
        line("  presses that took over a second", f"{b['late']:.0f}", "", "0", False)
    line("status packet to the page view: mean", f"{b['view_mean_ms']:.2f}", "ms", "-", None)
b = find("BM_StatusPacketToPage/gap_ms:0")
if b and "view_max_ms" in b:
    line("same, presses back to back: max", f"{b['view_max_ms']:.2f}", "ms", "-", None)
PY
