#!/usr/bin/env bash
# Configures the AddressSanitizer + UndefinedBehaviorSanitizer build and builds the targets
# given. It is a clang build with the fuzz targets beside the tests: the sanitizer suites of
# scripts/test.sh and the fuzz targets of scripts/fuzz.sh share it, so it is compiled once.
# The folder is $KESTROVA_BUILD_DIR-asan (build-asan by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" fuzz
build=${KESTROVA_BUILD_DIR:-$root/build}-asan
jobs=${KESTROVA_JOBS:-$(nproc)}

# Optimised a little, with line tables for the reports: the sanitizers need no more.
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DKESTROVA_FUZZ=ON -DKESTROVA_TESTS=ON \
  -DKESTROVA_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" >/dev/null
cmake --build "$build" -j "$jobs" ${1:+--target "$@"}
