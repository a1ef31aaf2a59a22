#!/usr/bin/env bash
# Builds the program and runs it. Extra arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" build
KESTROVA_TESTS=OFF "$root/scripts/build.sh"
build=${KESTROVA_BUILD_DIR:-$root/build}
if [ $# -eq 0 ]; then set -- --help; fi
exec "$build/src/cli/kestrova-ctl" "$@"
