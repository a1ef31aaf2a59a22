#!/bin/busybox sh
# The init of scripts/kernel_guest.sh's guest: loads the modules it needs, takes the host's root
# (read-only) as the root of the command, runs systemd-udevd and the command there, leaves the
# command's output and exit status on the job share and powers the guest off.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
for m in $(cat /modules/order); do
  insmod "/modules/$m" || echo "kernel-guest init: insmod $m failed"
done
mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 job /job
if [ -f /job/mode ]; then
  # The probe only shows that a guest of this kind comes up.
  touch /job/probe-ok
  poweroff -f
fi
cut -d' ' -f1 /proc/uptime >/job/booted
# The host's files do not change under a run, so the guest may keep what it read.
mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144,ro,cache=loose hostroot /newroot
mount -t proc proc /newroot/proc
mount -t sysfs sysfs /newroot/sys
mount -t devtmpfs devtmpfs /newroot/dev
mkdir -p /newroot/dev/shm /newroot/dev/pts
mount -t tmpfs tmpfs /newroot/dev/shm
mount -t devpts devpts /newroot/dev/pts
mount -t tmpfs -o mode=1777 tmpfs /newroot/tmp
mount -t tmpfs -o mode=755 tmpfs /newroot/run
mkdir -p /newroot/run/job
mount --move /job /newroot/run/job
mount --bind /newroot/run/job/rules.d /newroot/etc/udev/rules.d
ip link set lo up
started=$(cut -d' ' -f1 /proc/uptime)
chroot /newroot /bin/sh -c '
  export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp LANG=C.UTF-8
  mkdir -p /run/udev
  /lib/systemd/systemd-udevd --daemon >/dev/null 2>&1
  udevadm trigger --action=add --subsystem-match=hidraw >/dev/null 2>&1
  udevadm settle --timeout=10 >/dev/null 2>&1
  . /run/job/command
' >/newroot/run/job/output 2>&1 </dev/null
echo $? >/newroot/run/job/status
awk -v a="$started" -v b="$(cut -d' ' -f1 /proc/uptime)" 'BEGIN { print b - a }' >/newroot/run/job/ran
sync
poweroff -f
