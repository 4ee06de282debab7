#!/bin/sh
# Runs a test program as the unprivileged user nobody when started as root,
# and as the caller otherwise: a read-only folder does not stop root's writes,
# so tests of read-only folders need an ordinary user.
# Usage: run_unprivileged.sh DRAWS_FILE PROGRAM [ARGUMENTS...]
# The program and the real draws it reads are copied to a fresh folder first,
# as the clone may lie where other users cannot read (root's home is 700);
# DLT_DRAWS_FILE names the copy.
set -e
draws=$1
program=$2
shift 2
if [ "$(id -u)" -ne 0 ]; then
    exec "$program" "$@"
fi
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
chmod 755 "$place"
cp "$program" "$draws" "$place/"
chmod a+r "$place/$(basename "$draws")"
DLT_DRAWS_FILE="$place/$(basename "$draws")" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$place/$(basename "$program")" "$@"
