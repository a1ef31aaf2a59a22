#!/usr/bin/env bash
# Focus change to the first report written on X11 (openbox over Xvfb) and on a wlroots
# compositor (headless sway), with the program against the virtual mouse, and the program's idle
# CPU with the focus source active (KESTROVA_BENCH_IDLE_SECONDS, 20 s by default). About two
# minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTROVA_BUILD_DIR:-$root/build}
"$root/scripts/deps.sh" test
cmake -S "$root" -B "$build" -G Ninja -DKESTROVA_TESTS=ON -DKESTROVA_WERROR=ON >/dev/null
cmake --build "$build" -j "${KESTROVA_JOBS:-$(nproc)}" --target kestrova_bench_focus kestrova
"$build/tests/bench/kestrova_bench_focus" 2> >(grep -v -e propagateSizeHints -e systemTrayWindowChanged -e lockfile -e XSERV -e '^-\?[0-9:.]* \[' >&2) | grep '^figure '
