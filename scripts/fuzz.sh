#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60) on its seed
# corpus, with the sanitizers on. Findings are written to build-fuzz/findings/; a crash or a
# violated property ends the script with a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" fuzz
seconds=${1:-60}
build=${KESTROVA_FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${KESTROVA_JOBS:-$(nproc)}

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DKESTROVA_FUZZ=ON -DKESTROVA_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for corpus in "$root"/tests/fuzz/corpus/*/; do
  targets+=("fuzz_$(basename "$corpus")")
done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

mkdir -p "$build/findings"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1 abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp"
for corpus in "$root"/tests/fuzz/corpus/*/; do
  target=$(basename "$corpus")
  # New inputs go to a scratch copy, so that the seed corpus in the repository stays as it is.
  work="$build/corpus/$target"
  mkdir -p "$work"
  cp -n "$corpus"/* "$work"/ 2>/dev/null || true
  log="$build/findings/$target.log"
  echo "fuzz_$target: ${seconds}s"
  if ! "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$build/findings/$target-" "$work" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz_$target: failed (see $log)" >&2
    exit 1
  fi
  grep -E "stat::number_of_executed_units" "$log" | sed "s/^/fuzz_$target: /"
done
