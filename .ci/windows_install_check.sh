#!/usr/bin/env bash
# The Windows setup program as a player meets it, under Wine on a virtual X
# server: a silent install into Program Files with its Start-menu entry; the
# installed program started from there, its intro's "下一步" pressed, the
# advanced area opened and "自动获取并输入往期号码" clicked, which fills the
# empty library from the bundled site; the library read back; a silent
# uninstall, which must take the program and leave the library and secret.
# Usage: windows_install_check.sh SETUP_EXE LIBRARY_INFO_EXE [SHOTS_FOLDER]
# With SHOTS_FOLDER (and ImageMagick), it also keeps pictures of the main
# window after the fetch and after a recommendation, of the help window, of
# the backtest and of 兑奖 with a ticket checked, for looking at.
set -uo pipefail
. "$(dirname "$(realpath "$0")")/x_windows.sh"
setup=$(realpath "$1")
library_info=$(realpath "$2")
shots=${3:+$(realpath "$3")}
product=禾澄大乐透荐号器

work=$(mktemp -d)
log=$work/program.log
fail() {
  echo "Windows install check failed: $*" >&2
  [ -s "$log" ] && sed 's/^/  | /' "$log" >&2
  exit 1
}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xserver=$!
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
  kill "$xserver" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the virtual X server did not start"
export DISPLAY=:$(cat "$work/display")

"$wine" wineboot --init >/dev/null 2>&1
wineserver -w

"$wine" "$setup" /S >"$log" 2>&1 || fail "the setup program failed"
wineserver -w
folder="$WINEPREFIX/drive_c/Program Files/$product"
[ -f "$folder/qvemtrod.exe" ] || fail "nothing was installed in C:\\Program Files\\$product"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$product.lnk"
[ -f "$menu" ] || fail "the Start menu has no entry $product"

(cd "$folder" && exec "$wine" qvemtrod.exe) >"$log" 2>&1 &
program=$!

press_next_on_intro 120 || fail "the intro window did not appear"
main=$(window_named '禾澄大乐透荐号器 v3.1' 60) || fail "the main window did not appear after 下一步"
sleep 2 # the start-up's own steps (the update check) settle
# The menu bar's height above the form: the window's height less the form's
# (392 pixels).
menu_bar=$(($(xdotool getwindowgeometry "$main" | awk -F'[x ]' '/Geometry/{print $NF}') - 392))
# "展开高级功能按钮" at 87,317 (89 by 29) in the box at 449,6; then
# "自动获取并输入往期号码" at 641,343 (216 by 25) of the form.
click "$main" 580 $((337 + menu_bar))
sleep 1
click "$main" 749 $((355 + menu_bar))

# The fetch ends with its message; the library is written before it shows.
user=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/hecheng-soft/qvemtrod 2>/dev/null | head -n1)
tools=$work/tools
mkdir -p "$tools" && cp "$library_info" "$folder"/*.dll "$tools/"
library() { "$wine" "$tools/library_info.exe" "$1" "$1" 2>&1 | tr -d '\r'; }
held=""
for _ in $(seq 120); do
  [ -n "$user" ] || user=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/hecheng-soft/qvemtrod 2>/dev/null | head -n1)
  [ -n "$user" ] && held=$(library "$user")
  case "$held" in [1-9]*" draws, newest "*) break ;; esac
  sleep 1
done
case "$held" in
  [1-9]*" draws, newest "*) ;;
  *) fail "the fetch did not fill the library (library_info: ${held:-no user folder})" ;;
esac
# Keeps a picture of window $1 as $2.png in SHOTS_FOLDER, when one was given.
shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots" && xwd -silent -id "$1" | convert-im6.q16 xwd:- "png:$shots/$2.png"
}
if [ -n "$shots" ]; then
  sleep 2 # the fetch's message closed, the list filled
  xdotool key --window "$main" Return
  # Wine repaints what the closed box covered a moment later.
  sleep 3
  shot "$main" main-window-fetched
  # "推荐号码" at 8,21 (168 by 40) in the box at 449,6.
  click "$main" 541 $((47 + menu_bar))
  sleep 5
  shot "$main" main-window-recommended
  # The menus by keyboard: Alt alone enters the menu bar (升级更新, 软件帮助,
  # 号库工具, 选号工具), Down opens a menu on its first item.
  menu_item() {
    click "$main" 4 $((menu_bar + 4))
    xdotool key alt
    for _ in $(seq "$1"); do xdotool key Right; done
    for _ in $(seq "$2"); do xdotool key Down; done
    xdotool key Return
  }
  close() { click "$1" 2 2 && xdotool key alt+F4 && sleep 1; }
  menu_item 1 1 # 软件帮助 > 使用说明
  help=$(window_named "$product 使用帮助" 20) && { sleep 2; shot "$help" help-window; close "$help"; }
  menu_item 2 2 # 号库工具 > 历史回测
  backtest=$(window_named 历史回测 20) && { sleep 15; shot "$backtest" backtest-window; close "$backtest"; }
  menu_item 2 3 # 号库工具 > 兑奖
  if tickets=$(window_named 兑奖 20); then
    # The ticket box has the focus; "添加" at 547,107 and "兑奖" at 729,261,
    # both 80 by 26.
    xdotool type --delay 50 "01 03 05 10 30 + 03 11"
    click "$tickets" 587 120
    sleep 1
    click "$tickets" 769 274
    sleep 2
    shot "$tickets" ticket-window
    close "$tickets"
  fi
fi
wineserver -k 2>/dev/null
wait "$program" 2>/dev/null

"$wine" "$folder/uninstall.exe" /S >>"$log" 2>&1
wineserver -w
# The uninstaller copies itself to a temporary folder and runs from there.
for _ in $(seq 50); do [ -e "$folder/qvemtrod.exe" ] || break; sleep 0.2; done
[ -e "$folder/qvemtrod.exe" ] && fail "the uninstaller left the program"
[ -e "$menu" ] && fail "the uninstaller left the Start-menu entry"
after=$(library "$user")
[ "$after" = "$held" ] || fail "the library changed with the uninstall: $held, then $after"
echo "Windows install check passed: installed, fetched ($held), uninstalled, library kept"
