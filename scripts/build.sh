#!/usr/bin/env bash
# Configures and builds into build/ (or $KESTROVA_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTROVA_BUILD_DIR:-$root/build}
tests=${KESTROVA_TESTS:-ON}
cmake -S "$root" -B "$build" -G Ninja -DKESTROVA_TESTS="$tests" -DKESTROVA_WERROR=ON >/dev/null
cmake --build "$build" -j "${KESTROVA_JOBS:-$(nproc)}"
