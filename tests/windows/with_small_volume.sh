#!/usr/bin/env bash
# Runs COMMAND... with the argument "full" in the root folder of a small file
# system of its own (a 64 KiB tmpfs mounted for the run), which the command
# fills to see what a full disk does to a regular file. A device such as
# /dev/full does not do: the plug-in refuses to write to anything but a
# regular file. Exits 77 (skipped) where no file system can be mounted (not
# root).
#
# usage: with_small_volume.sh COMMAND...
set -u
work=$(mktemp -d)
if ! mount -t tmpfs -o size=64k,mode=0700 facetkit-small "$work" 2>/dev/null; then
  rmdir "$work"
  echo "cannot mount a small file system: skipped"
  exit 77
fi
(cd "$work" && "$@" full)
status=$?
umount -l "$work" && rmdir "$work"
exit $status
