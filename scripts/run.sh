#!/usr/bin/env bash
# Builds the program and runs it. Arguments go to the program: `--simulate` runs it against the
# virtual mouse, `--help` lists the options. The build is quiet (its log is kept in the build
# folder and shown when it fails), so that what the program prints, such as the virtual mouse's
# control socket, is the last thing on the screen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" build
build=${KESTROVA_BUILD_DIR:-$root/build}
mkdir -p "$build"
log="$build/build.log"
echo "Building Kestrova (log: $log) ..."
if ! KESTROVA_TESTS=OFF "$root/scripts/build.sh" >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "The build failed; the whole log is in $log" >&2
  exit 1
fi
exec "$build/src/cli/kestrova" "$@"
