#!/usr/bin/env bash
# Builds everything and runs every test: first the threaded suites once more under
# ThreadSanitizer, then the whole suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
build=${KESTROVA_BUILD_DIR:-$root/build}
jobs=${KESTROVA_JOBS:-$(nproc)}

# No include or link may point up the layers.
python3 "$root/scripts/check_layers.py"

threaded=(test_unit_runtime test_unit_connection test_unit_sim test_integration_sim test_unit_simrt
  test_unit_event_loop test_integration_runtime test_integration_hook)
tsan="$build-tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DKESTROVA_TESTS=ON -DKESTROVA_WERROR=ON -DKESTROVA_SANITIZE=thread \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$tsan" -j "$jobs" --target "${threaded[@]}"
# The Bluetooth adapter's suite runs on Qt's D-Bus threads, which are not instrumented; it is
# not built here, and its tests (one per fixture, not discovered) are left out by name.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$tsan" --output-on-failure -j "$jobs" --timeout 300 -E '_NOT_BUILT|^integration_bluez\.'

KESTROVA_TESTS=ON "$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300

# The Debian package from the same build: its layout and lintian.
"$root/scripts/package.sh"
