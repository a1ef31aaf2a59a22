#!/usr/bin/env bash
# Builds the program and runs it. Arguments go to the program: `--simulate` runs it against the
# virtual mouse, `--help` lists the options.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" build
KESTROVA_TESTS=OFF "$root/scripts/build.sh"
build=${KESTROVA_BUILD_DIR:-$root/build}
exec "$build/src/cli/kestrova" "$@"
