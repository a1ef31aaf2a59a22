#!/usr/bin/env bash
# Builds everything and runs every test: first the threaded suites once more under
# ThreadSanitizer, then the core suites under AddressSanitizer and UndefinedBehaviorSanitizer
# (KESTROVA_ASAN_SUITES=all: every suite; none: skip), then the whole suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
build=${KESTROVA_BUILD_DIR:-$root/build}
jobs=${KESTROVA_JOBS:-$(nproc)}

# No include or link may point up the layers.
python3 "$root/scripts/check_layers.py"

threaded=(test_unit_runtime test_unit_connection test_unit_sim test_integration_sim test_unit_simrt
  test_unit_event_loop test_integration_runtime test_integration_hook test_unit_battery_store)
tsan="$build-tsan"
# Optimised a little, with line tables for the reports: the sanitizers need no more.
cmake -S "$root" -B "$tsan" -G Ninja -DKESTROVA_TESTS=ON -DKESTROVA_WERROR=ON -DKESTROVA_SANITIZE=thread \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" >/dev/null
cmake --build "$tsan" -j "$jobs" --target "${threaded[@]}"
# The Bluetooth adapter's suite runs on Qt's D-Bus threads, which are not instrumented; it is
# not built here, and its tests (one per fixture, not discovered) are left out by name, as are
# the suites of the Linux guest, which run once, in the plain build.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$tsan" --output-on-failure -j "$jobs" --timeout 300 -E '_NOT_BUILT|^integration_bluez\.|^kernel_guest\.'

# The sanitizer build is shared with scripts/fuzz.sh (scripts/asan_build.sh).
asan_suites=${KESTROVA_ASAN_SUITES:-test_unit_protocol test_unit_profiles test_unit_profile_ops test_unit_macros
  test_unit_page_logic test_unit_sim test_integration_sim test_unit_runtime test_unit_battery test_unit_battery_store}
if [ "$asan_suites" != none ]; then
  if [ "$asan_suites" = all ]; then
    "$root/scripts/asan_build.sh"
  else
    # shellcheck disable=SC2086
    "$root/scripts/asan_build.sh" $asan_suites
  fi
  # Suites not built here are left out: the discovered ones by their _NOT_BUILT stand-ins, the
  # Bluetooth adapter's (one test per fixture) by name.
  skip='_NOT_BUILT|^kernel_guest\.'
  [ "$asan_suites" = all ] || skip='_NOT_BUILT|^integration_bluez\.|^kernel_guest\.'
  ASAN_OPTIONS="detect_leaks=1 abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1" \
  LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp" \
    ctest --test-dir "$build-asan" --output-on-failure -j "$jobs" --timeout 300 -E "$skip"
fi

KESTROVA_TESTS=ON "$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300

# The Debian package from the same build: its layout and lintian.
"$root/scripts/package.sh"
