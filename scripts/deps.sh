#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are missing.
# Usage: scripts/deps.sh build|test|fuzz|package
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config
  libhidapi-dev libudev-dev
  qt6-base-dev qt6-tools-dev qt6-svg-dev libqt6opengl6-dev qt6-qpa-plugins
  # The battery history: Qt's SQLite driver.
  libqt6sql6-sqlite
  libxkbcommon-dev libxkbcommon-x11-dev xkb-data
  # The hook module: XInput 2 raw events.
  libx11-dev libxi-dev
  # The window in front: X11 over xcb, wlroots compositors over libwayland-client with the
  # protocol's client code made by wayland-scanner.
  libxcb1-dev libwayland-dev libwayland-bin
  librsvg2-bin)
if [ "${1:-build}" = package ] || [ "${1:-build}" = test ]; then
  # dpkg-shlibdeps for the package's dependencies, lintian to check it.
  packages+=(dpkg-dev lintian)
fi
if [ "${1:-build}" = test ]; then
  packages+=(googletest libgtest-dev libgmock-dev)
  # The layering check.
  packages+=(python3)
  # The program's end-to-end test and the start-up benchmark: an X server, window lookup,
  # screenshots (xwd, then netpbm to PNG), window stacking and map events (x11-utils).
  packages+=(xvfb xdotool x11-apps x11-utils netpbm)
  # The Chinese texts need a CJK font for the layout checks and the screenshots.
  packages+=(fonts-noto-cjk)
  # The hook module's tests switch the X server's keyboard layout.
  packages+=(x11-xkb-utils xkb-data)
  # The installed tree's checks (the distributions' validators), the notification service and
  # BlueZ stand-ins on private buses, the headless Wayland compositor and Qt's Wayland platform.
  packages+=(desktop-file-utils appstream dbus dbus-daemon python3-dbusmock weston qt6-wayland)
  # The session service's tests wait for its name and call it with gdbus.
  packages+=(libglib2.0-bin)
  # The focus tests: an EWMH window manager and X clients, a headless wlroots compositor and its
  # command tool, util-linux's setpriv (sway refuses to run as root), gjs for the GNOME Shell
  # extensions and the KWin script, and glib-compile-resources for the stand-in of the shell's
  # resource that the GNOME Shell 45+ extension imports.
  packages+=(openbox sway util-linux gjs libglib2.0-dev-bin)
  # The Linux guest of the kernel suites (scripts/kernel_guest.sh): qemu, the initramfs's shell,
  # depmod and modprobe for the unpacked kernel's modules, cpio for the initramfs, and udevd with
  # udevadm, which run inside the guest from the host's root.
  packages+=(qemu-system-x86 busybox-static kmod cpio udev)
  # The end-to-end and kernel suites read the program's window through an accessibility bus of
  # their own: its registry, and the D-Bus binding of the script that walks the tree (the
  # session's accessibility service is a python3-dbusmock template, above).
  packages+=(at-spi2-core python3-dbus)
fi
if [ "${1:-build}" = fuzz ]; then
  # The fuzz targets: clang with libFuzzer and the sanitizer runtimes.
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
