#!/usr/bin/env bash
# Runs COMMAND inside a Linux guest: Debian's own kernel booted with qemu, the host's root shared
# read-only as the guest's root, /tmp and /run as tmpfs, the kernel's HID, uhid and hidraw
# modules loaded and systemd-udevd running with the project's udev rule in place. Prints
# COMMAND's output and ends with its exit status; a guest that has not finished within the time
# limit is killed and the script fails saying so.
#
# Usage: scripts/kernel_guest.sh [--time-limit SECONDS] [--rule FILE] COMMAND [ARG...]
#   KESTROVA_GUEST_CACHE  where the kernel, its modules and the initramfs are kept
#                         (default: build/kernel-guest)
#   KESTROVA_GUEST_ENV    names of environment variables handed to COMMAND, space-separated
#
# The kernel package is fetched with apt-get download and unpacked into the cache, never
# installed. KVM is used only when a short probe guest boots with it; otherwise TCG.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

time_limit=600
rule="$root/packaging/70-kestrova.rules"
while [ $# -gt 0 ]; do
  case "$1" in
    --time-limit) time_limit=$2; shift 2 ;;
    --rule) rule=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: $0 [--time-limit SECONDS] [--rule FILE] COMMAND [ARG...]" >&2
  exit 2
fi

fail() { echo "kernel-guest: $*" >&2; exit 1; }

cache=${KESTROVA_GUEST_CACHE:-$root/build/kernel-guest}
# 2 vCPUs and 1 GiB: enough for the program on Xvfb, small enough for two guests on two cores.
guest_cpus=2
guest_memory=1024
modules=(virtio_pci 9pnet_virtio 9p uhid hid-generic)

for tool in qemu-system-x86_64 depmod modprobe cpio gzip dpkg-deb apt-get apt-cache timeout; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
done
busybox=/bin/busybox
linkage=$(LC_ALL=C ldd "$busybox" 2>&1 || true)
if [ ! -x "$busybox" ] || [[ "$linkage" != *"not a dynamic executable"* ]]; then
  fail "$busybox is missing or not static (scripts/deps.sh test installs busybox-static)"
fi
[ -x /lib/systemd/systemd-udevd ] || fail "systemd-udevd is missing (scripts/deps.sh test installs udev)"

# The newest Debian kernel for this release, as its metapackage names it.
kernel_package() {
  apt-cache depends linux-image-amd64 2>/dev/null | sed -n 's/^ *Depends: \(linux-image-6\.1\.0-[0-9]*-amd64\)$/\1/p' | head -n 1
}

# One guest boot: INITRAMFS, ACCEL, RUN folder (writable share), seconds; qemu's status.
boot() {
  local initramfs=$1 accel=$2 run=$3 seconds=$4 cpu=max
  [ "$accel" = kvm ] && cpu=host
  # timeout ends qemu by its own pid, with SIGKILL 5 s after SIGTERM.
  timeout -k 5 "$seconds" qemu-system-x86_64 \
    -machine "accel=$accel" -cpu "$cpu" -m "$guest_memory" -smp "$guest_cpus" \
    -display none -monitor none -serial "file:$run/console.log" -nic none -no-reboot \
    -kernel "$cache/vmlinuz" -initrd "$initramfs" \
    -append "console=ttyS0 panic=-1 loglevel=3 quiet" \
    -fsdev "local,id=hostroot,path=/,readonly=on,security_model=none,multidevs=remap" \
    -device virtio-9p-pci,fsdev=hostroot,mount_tag=hostroot \
    -fsdev "local,id=job,path=$run,security_model=none" \
    -device virtio-9p-pci,fsdev=job,mount_tag=job \
    </dev/null >"$run/qemu.log" 2>&1
}

prepare() {
  mkdir -p "$cache"
  local package
  package=$(kernel_package)
  if [ -z "$package" ] && [ ! -f "$cache/ready" ] && [ "$(id -u)" -eq 0 ]; then
    # The package lists may never have been fetched on this machine.
    apt-get update -qq >/dev/null 2>&1 || true
    package=$(kernel_package)
  fi
  if [ -z "$package" ]; then
    [ -f "$cache/ready" ] && return 0
    fail "no kernel package: apt-cache names no linux-image-6.1.0-*-amd64 (run apt-get update)"
  fi
  # The initramfs is made again when its init or its modules change.
  local stamp
  stamp="$package $(cat "$root/scripts/kernel_guest_init.sh" | sha1sum | cut -c1-12) ${modules[*]}"
  [ -f "$cache/ready" ] && [ "$(cat "$cache/ready")" = "$stamp" ] && return 0
  echo "kernel-guest: preparing $package in $cache" >&2
  rm -rf "$cache/initramfs" "$cache/ready"
  if [ "$(cat "$cache/package" 2>/dev/null)" != "$package" ]; then
    rm -rf "$cache/deb" "$cache/tree" "$cache/accel" "$cache/package"
    mkdir -p "$cache/deb"
    (cd "$cache/deb" && apt-get download -q "$package" >/dev/null 2>&1) ||
      fail "apt-get download $package failed"
    dpkg-deb -x "$cache"/deb/*.deb "$cache/tree"
    echo "$package" >"$cache/package"
  fi
  local version
  version=$(basename "$(ls -d "$cache"/tree/lib/modules/*)")
  depmod -b "$cache/tree" "$version"
  cp "$cache/tree/boot/vmlinuz-$version" "$cache/vmlinuz"

  local ramfs="$cache/initramfs"
  mkdir -p "$ramfs"/{bin,dev,proc,sys,newroot,job,modules}
  cp "$busybox" "$ramfs/bin/busybox"
  # The modules in the order they must be loaded, their dependencies first.
  local order=()
  while read -r verb path _; do
    [ "$verb" = insmod ] || continue
    local name
    name=$(basename "$path")
    cp "$path" "$ramfs/modules/$name"
    order+=("$name")
  done < <(modprobe -d "$cache/tree" -S "$version" --show-depends -a "${modules[@]}")
  printf '%s\n' "${order[@]}" | awk '!seen[$0]++' >"$ramfs/modules/order"
  cp "$root/scripts/kernel_guest_init.sh" "$ramfs/init"
  chmod 755 "$ramfs/init"
  (cd "$ramfs" && find . | cpio -o -H newc --quiet | gzip -1) >"$cache/initramfs.cpio.gz"
  echo "$stamp" >"$cache/ready"
}

# KVM only when a probe guest with it comes up and ends in time.
choose_accel() {
  [ -f "$cache/accel" ] && { cat "$cache/accel"; return; }
  local accel=tcg
  if [ -r /dev/kvm ] && [ -w /dev/kvm ]; then
    local probe
    probe=$(mktemp -d "$cache/probe.XXXXXX")
    echo probe >"$probe/mode"
    if boot "$cache/initramfs.cpio.gz" kvm "$probe" 20 && [ -f "$probe/probe-ok" ]; then
      accel=kvm
    fi
    rm -rf "$probe"
  fi
  echo "$accel" >"$cache/accel"
  echo "$accel"
}

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
prepare
accel=$(choose_accel)
flock -u 9

run=$(mktemp -d "$cache/run.XXXXXX")
trap 'rm -rf "$run"' EXIT
mkdir -p "$run/rules.d"
[ -f "$rule" ] || fail "no udev rule at $rule"
cp "$rule" "$run/rules.d/"
cp "$root/scripts/kernel_guest_job.sh" "$run/job.sh"

{
  echo "cd $(printf '%q' "$PWD")"
  for name in ${KESTROVA_GUEST_ENV:-}; do
    [ -n "${!name+x}" ] && echo "export $name=$(printf '%q' "${!name}")"
  done
  printf 'exec'
  printf ' %q' "$@"
  printf '\n'
} >"$run/command"

start=$(date +%s.%N)
set +e
boot "$cache/initramfs.cpio.gz" "$accel" "$run" "$time_limit"
qemu_status=$?
set -e
end=$(date +%s.%N)

[ -f "$run/output" ] && cat "$run/output"
if [ "$qemu_status" -eq 124 ] || [ "$qemu_status" -eq 137 ]; then
  echo "kernel-guest: the guest did not finish within $time_limit s and was killed" >&2
  tail -n 30 "$run/console.log" >&2 || true
  exit 1
fi
if [ ! -f "$run/status" ]; then
  echo "kernel-guest: the guest ended without running the command (qemu status $qemu_status)" >&2
  tail -n 30 "$run/console.log" "$run/qemu.log" >&2 || true
  exit 1
fi
status=$(cat "$run/status")
printf 'kernel-guest: %s, kernel up after %s s, command ran %s s, whole run %s s, exit %s\n' \
  "$accel" "$(cat "$run/booted" 2>/dev/null || echo '?')" "$(cat "$run/ran" 2>/dev/null || echo '?')" \
  "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$status" >&2
exit "$status"
