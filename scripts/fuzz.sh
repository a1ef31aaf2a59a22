#!/usr/bin/env bash
# Builds the libFuzzer targets (in the sanitizer build of scripts/asan_build.sh) and runs each
# for SECONDS (default 60) on its seed corpus, as many at once as there are jobs. Findings are
# written to build-asan/findings/; a crash or a violated property ends the script with a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${KESTROVA_BUILD_DIR:-$root/build}-asan
jobs=${KESTROVA_JOBS:-$(nproc)}

targets=()
for corpus in "$root"/tests/fuzz/corpus/*/; do
  targets+=("$(basename "$corpus")")
done
"$root/scripts/asan_build.sh" "${targets[@]/#/fuzz_}"

mkdir -p "$build/findings"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1 abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp"

# One target: its log and, when it fails, a marker beside it.
fuzz_one() {
  local target=$1
  # New inputs go to a scratch copy, so that the seed corpus in the repository stays as it is.
  local work="$build/corpus/$target"
  mkdir -p "$work"
  cp -n "$root/tests/fuzz/corpus/$target"/* "$work"/ 2>/dev/null || true
  rm -f "$build/findings/$target.failed"
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$build/findings/$target-" "$work" >"$build/findings/$target.log" 2>&1 ||
    touch "$build/findings/$target.failed"
}

echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  fuzz_one "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
  log="$build/findings/$target.log"
  if [ -e "$build/findings/$target.failed" ]; then
    tail -n 40 "$log"
    echo "fuzz_$target: failed (see $log)" >&2
    failed=1
  else
    grep -E "stat::number_of_executed_units" "$log" | sed "s/^/fuzz_$target: /"
  fi
done
exit "$failed"
