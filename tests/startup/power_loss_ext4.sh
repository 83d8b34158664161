#!/bin/sh
# The installer run on an ext4 image through a loop device, and the image
# copied as a power loss would leave the disk: at once after the run, and
# 3 s later (the journal commits every second, the data need not follow).
# Over an empty folder, and over the complete files of an earlier run with
# noauto_da_alloc, so that ext4's own flush on replacement hides nothing.
# The copy, mounted again, must hold every file whole.
# usage: power_loss_ext4.sh INSTALLER   (exit 77: skipped)
set -u
installer=$1

skip() {
  echo "skipped: $1"
  exit 77
}
fail() {
  echo "FAILED: $1"
  exit 1
}

[ "$(id -u)" = 0 ] || skip "mounting an ext4 image through a loop device needs root"
command -v mkfs.ext4 >/dev/null || skip "mkfs.ext4 is missing"

work=$(mktemp -d /tmp/brevanto-ext4-XXXXXX)
cleanup() {
  umount "$work/check" 2>/dev/null
  umount "$work/disk" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/reference" "$work/disk" "$work/check"

# What a complete install leaves, to compare against.
cp "$installer" "$work/reference/brevanto"
"$work/reference/brevanto" >/dev/null || fail "the reference install failed"
rm "$work/reference/brevanto"

# power_loss LABEL MOUNT_OPTIONS EARLIER_RUN SECONDS_AFTER
power_loss() {
  truncate -s 64M "$work/disk.img"
  mkfs.ext4 -q -F "$work/disk.img" || fail "mkfs.ext4"
  if ! mount -o "loop,commit=1$2" "$work/disk.img" "$work/disk" 2>/dev/null; then
    skip "cannot mount an ext4 image through a loop device here"
  fi
  mkdir "$work/disk/s"
  cp "$installer" "$work/disk/s/brevanto"
  if [ "$3" = yes ]; then
    "$work/disk/s/brevanto" >/dev/null || fail "$1: the earlier run failed"
  fi
  sync -f "$work/disk"
  "$work/disk/s/brevanto" >/dev/null || fail "$1: the run failed"
  sleep "$4"
  # The backing file holds what the device has been given: the power goes now.
  cp --sparse=always "$work/disk.img" "$work/lost.img"
  umount "$work/disk"
  mount -o loop "$work/lost.img" "$work/check" || fail "$1: the copy does not mount"
  for file in "$work"/reference/*; do
    name=$(basename "$file")
    cmp -s "$file" "$work/check/s/$name" ||
      fail "$1: $name is not whole ($(stat -c %s "$work/check/s/$name" 2>/dev/null || echo no) bytes)"
  done
  extra=$(ls -A "$work/check/s" | grep -v -x -e brevanto $(ls "$work/reference" | sed 's/^/-e /'))
  [ -z "$extra" ] || fail "$1: left behind: $extra"
  umount "$work/check"
  rm -f "$work/lost.img"
  echo "ok: $1"
}

power_loss "empty folder, at once" "" no 0
power_loss "empty folder, 3 s after" "" no 3
power_loss "over an earlier run, at once" ",noauto_da_alloc" yes 0
power_loss "over an earlier run, 3 s after" ",noauto_da_alloc" yes 3
