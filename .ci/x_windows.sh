# What the checks that drive the program on a virtual X server share; sourced
# by start_check.sh and windows_install_check.sh, which set $program to the
# process they started.

# Waits up to $2 seconds for a window whose title is exactly $1, while the
# program runs; prints its id.
window_named() {
  local id
  for _ in $(seq $(($2 * 5))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$program" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Clicks at x,y of a window's client area.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Waits for the intro window and presses its "下一步" (at 488,595, 96 by 32
# pixels); fails when the intro does not appear within $1 seconds.
press_next_on_intro() {
  local intro
  intro=$(window_named '禾澄大乐透荐号器v3.1' "$1") || return 1
  click "$intro" 536 611
}
