#!/bin/sh
# The first process of scripts/kernel_guest.sh's guest, on the host's root: starts systemd-udevd
# with the project's rule, runs the command, leaves its output, exit status and times on the job
# share and powers the guest off.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp LANG=C.UTF-8
started=$(cut -d' ' -f1 /proc/uptime)
mkdir -p /run/udev
/lib/systemd/systemd-udevd --daemon >/dev/null 2>&1
udevadm trigger --action=add >/dev/null 2>&1
udevadm settle --timeout=10 >/dev/null 2>&1
(. /run/job/command) >/run/job/output 2>&1 </dev/null
echo $? >/run/job/status
awk -v a="$started" -v b="$(cut -d' ' -f1 /proc/uptime)" 'BEGIN { print b - a }' >/run/job/ran
sync
# Nothing else would end the guest: this process is its init.
echo o >/proc/sysrq-trigger
sleep 60
