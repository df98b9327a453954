#!/usr/bin/env bash
# The real zorvane under Xvfb in a Japanese locale, at a scale factor of 1 or 2: the window
# as the window manager sees it (no maximise, no resizing, the client area 481 pixels wide at
# 96 dpi below a menu bar of several rows), the menu bar driven by F10, a lone Alt, arrows,
# Return and access keys, every panel and Qt dialog opened and closed, the save dialog in
# Japanese; screenshots of each state are kept.
# Usage: window_e2e.sh ZORVANE OUTPUT_DIR SCALE
set -euo pipefail
zorvane="$1"
out="$2"
scale="$3"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"
e2e_start_display
export HOME="$tmp/home"
mkdir -p "$HOME"
export CUPS_SERVER="$tmp/no-cups-here"
e2e_start_program "$zorvane" LANG=ja_JP.UTF-8 LANGUAGE=ja QT_SCALE_FACTOR="$scale"
e2e_find_window
main="$win"
shot() { import -window root "$out/e2e_window_${scale}x_$1.png"; }

# ---- the window: fixed, without maximise, its client area kept below the menu rows ----
actions="$(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS)"
echo "$actions"
case "$actions" in
  *MAXIMIZE*) fail "the window manager offers to maximise the window" ;;
esac
case "$actions" in
  *_NET_WM_ACTION_RESIZE*) fail "the window manager offers to resize the window" ;;
esac
# the hints the window gives: functions and decorations without resizing and maximising
mwm="$(xprop -id "$main" _MOTIF_WM_HINTS)"
echo "$mwm"
functions="$(echo "${mwm#*= }" | awk -F', ' '{ print $2 }')"
decorations="$(echo "${mwm#*= }" | awk -F', ' '{ print $3 }')"
(((functions & 0x12) == 0)) || fail "the window's hints offer resizing or maximising: $mwm"
(((decorations & 0x44) == 0)) || fail "the window's hints ask for a resize handle or maximise: $mwm"
eval "$(xwininfo -id "$main" | awk '/^  Width:/ { print "W=" $2 } /^  Height:/ { print "H=" $2 }')"
echo "window ${W}x${H} at scale $scale"
[ "$W" -eq $((481 * scale)) ] || fail "the window is $W pixels wide, not $((481 * scale))"
# the editor (225) and the title list (78) below at least two rows of menu items
[ "$H" -ge $(((302 + 2 * 16) * scale)) ] || fail "the window is only $H pixels high"
sleep 0.5
shot main

active() { xdotool getactivewindow 2>/dev/null; }
away_from_main() { [ "$(active)" != "$main" ]; }
back_on_main() { [ "$(active)" = "$main" ]; }
panels() { xdotool search --onlyvisible --class zorvane 2>/dev/null | grep -vx "$main" || true; }
has_panel() { [ -n "$(panels)" ]; }
no_panel() { [ -z "$(panels)" ]; }
close_panel() {
  eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/M/')"
  xdotool mousemove --window "$main" $((MWIDTH / 2)) $((MHEIGHT - 10 * scale)) click 1
  wait_for 10 no_panel || fail "the panel stayed up"
  e2e_find_window
}

# ---- F10, arrows and Return: the tenth item, "設定(&0)", opens the settings panel ----
xdotool key F10
xdotool key Right Right Right Right Right Right Right Right Right
xdotool key Return
wait_for 10 has_panel || fail "F10, nine times Right and Return did not open the settings panel"
sleep 0.5
shot settings_panel
close_panel

# ---- a lone Alt, Left (from the first item to the last), Return: the search panel ----
xdotool key alt
xdotool key Left Return
wait_for 10 has_panel || fail "Alt, Left and Return did not open the search panel"
sleep 0.5
shot search_panel
close_panel

# ---- Escape leaves the bar: Return then goes to the title list, no command runs ----
xdotool key F10 Right Right Escape Return
sleep 0.5
no_panel && back_on_main || fail "Escape did not leave the menu bar"

# ---- the watch panel by its access key ----
xdotool key alt+minus
wait_for 10 has_panel || fail "Alt+- did not open the watch panel"
sleep 0.5
shot watch_panel
close_panel

# ---- Qt's dialogs, by access key: each opens, is looked at, and Escape closes it ----
for item in 4:save 5:open 6:print 7:font; do
  key="${item%%:*}"
  name="${item#*:}"
  xdotool key "alt+$key"
  wait_for 20 away_from_main || fail "Alt+$key did not open the $name dialog"
  sleep 1
  echo "$name dialog: $(xdotool getactivewindow getwindowname)"
  shot "${name}_dialog"
  xdotool key Escape
  wait_for 10 back_on_main || fail "Escape did not close the $name dialog"
done

e2e_stop_program
echo "PASS"
