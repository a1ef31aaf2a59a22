#!/bin/busybox sh
# The init of scripts/kernel_guest.sh's guest: loads the modules it needs, mounts the host's root
# (read-only) and the job share, and hands over to kernel_guest_job.sh on the host's root.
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
mount --move /proc /newroot/proc
mount --move /sys /newroot/sys
mount --move /dev /newroot/dev
mkdir -p /newroot/dev/shm /newroot/dev/pts
mount -t tmpfs tmpfs /newroot/dev/shm
mount -t devpts devpts /newroot/dev/pts
mount -t tmpfs -o mode=1777 tmpfs /newroot/tmp
mount -t tmpfs -o mode=755 tmpfs /newroot/run
mkdir -p /newroot/run/job
mount --move /job /newroot/run/job
mount --bind /newroot/run/job/rules.d /newroot/etc/udev/rules.d
ip link set lo up
# The command runs as the first process of the host's root, not in a chroot: udevadm and
# systemd's tools refuse some requests inside one.
exec switch_root /newroot /bin/sh /run/job/job.sh
