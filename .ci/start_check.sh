#!/usr/bin/env bash
# Starts the program as a newcomer would and sees it come up: under a virtual
# X server, the intro window appears, its "下一步" is clicked, the main window
# appears; then the program is ended as logging out does (SIGTERM) and must
# end by itself with exit code 0.
# Usage: start_check.sh WHAT COMMAND [ARGUMENTS...]
# WHAT names the check in the one line printed on success or failure.
set -uo pipefail
. "$(dirname "$(realpath "$0")")/x_windows.sh"
what=$1
shift

fail() {
  echo "start check failed: $what: $*" >&2
  [ -s "$log" ] && sed 's/^/  | /' "$log" >&2
  exit 1
}

work=$(mktemp -d)
log=$work/program.log
# The server picks a free display itself: X's abstract sockets are shared
# with every other root on the machine, so a display free here may not be.
# Only its socket file is listened on, not the abstract socket of the same
# name, which a root made for CI shares with the machine around it: clients
# then reach this server and no other.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten local 3>"$work/display" >/dev/null 2>&1 &
xserver=$!
program=""
cleanup() {
  [ -n "$program" ] && kill -KILL "$program" 2>/dev/null
  kill "$xserver" 2>/dev/null && wait "$xserver" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the virtual X server did not start"
export DISPLAY=:$(cat "$work/display")
xdpyinfo >/dev/null 2>&1 || fail "the virtual X server does not answer on $DISPLAY"

"$@" >"$log" 2>&1 &
program=$!

press_next_on_intro 120 || fail "the intro window did not appear"
main=$(window_named '禾澄大乐透荐号器 v3.1' 30) || fail "the main window did not appear after 下一步"
pid=$(xdotool getwindowpid "$main") || fail "the main window names no process"
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end within 5 s of SIGTERM"
wait "$program"
status=$?
program=""
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
echo "start check passed: $what"
