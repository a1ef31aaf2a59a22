#!/usr/bin/env bash
# Builds the Debian package (build/kestrova_<version>_<arch>.deb, or in $KESTROVA_BUILD_DIR),
# checks that it holds the install layout and runs lintian on it: errors fail the script,
# warnings are printed. A build folder that is already configured (scripts/test.sh's) is reused
# as it is; a fresh one is configured without the tests. The package always installs under /usr.
# Usage: scripts/package.sh [--no-check]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" package
build=${KESTROVA_BUILD_DIR:-$root/build}
jobs=${KESTROVA_JOBS:-$(nproc)}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DKESTROVA_TESTS=OFF -DKESTROVA_WERROR=ON >/dev/null
fi
cmake --build "$build" -j "$jobs"
rm -f "$build"/kestrova_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/kestrova_*.deb)
echo "Package: $deb"
[ "${1:-}" = "--no-check" ] && exit 0

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
expected=(
  ./usr/bin/kestrova ./usr/bin/kestrova-ctl ./usr/libexec/kestrova/kestrova-background
  ./usr/lib/kestrova/libhiddriver_5.so ./usr/lib/kestrova/libHook.so ./usr/lib/kestrova/libfocus.so
  ./usr/share/kestrova/res/main.xml ./usr/share/kestrova/res/lan/EN.xml
  ./usr/lib/udev/rules.d/70-kestrova.rules
  ./usr/share/kestrova/desktop/kwin/kestrova-focus.js
  ./usr/share/kestrova/desktop/gnome-shell/42/focus@kestrova.org/extension.js
  ./usr/share/kestrova/desktop/gnome-shell/42/focus@kestrova.org/metadata.json
  ./usr/share/kestrova/desktop/gnome-shell/45/focus@kestrova.org/extension.js
  ./usr/share/kestrova/desktop/gnome-shell/45/focus@kestrova.org/metadata.json
  ./usr/share/applications/org.kestrova.Kestrova.desktop
  ./usr/share/metainfo/org.kestrova.Kestrova.metainfo.xml
  ./usr/share/dbus-1/interfaces/org.kestrova.Kestrova1.xml
  ./usr/share/dbus-1/services/org.kestrova.Kestrova1.service
  ./usr/lib/systemd/user/kestrova.service
  ./usr/share/icons/hicolor/scalable/apps/org.kestrova.Kestrova.svg
  ./usr/share/icons/hicolor/symbolic/apps/org.kestrova.Kestrova-symbolic.svg
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/org.kestrova.Kestrova.png")
done
missing=0
for f in "${expected[@]}"; do
  grep -qxF "$f" <<<"$contents" || { echo "missing from the package: $f"; missing=1; }
done
[ "$missing" -eq 0 ] || exit 1
echo "Contents: all ${#expected[@]} expected files are in the package"
dpkg-deb --field "$deb" Package Version Depends Recommends
dpkg-deb --field "$deb" Depends | grep -q 'libqt6sql6-sqlite' || { echo "the package does not depend on the SQLite driver"; exit 1; }
# Emoji in profile and macro names are drawn with a colour emoji font.
dpkg-deb --field "$deb" Recommends | grep -qw 'fonts-noto-color-emoji' || { echo "the package does not recommend an emoji font"; exit 1; }

# lintian: any error fails; warnings and the rest are listed.
report=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null || true)
if [ -n "$report" ]; then
  echo "lintian:"
  echo "$report"
fi
if grep -q '^E:' <<<"$report"; then
  echo "lintian reported errors"
  exit 1
fi
echo "lintian: no errors"
