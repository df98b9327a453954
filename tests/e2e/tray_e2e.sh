#!/usr/bin/env bash
# The clipboard watch's tray icon on the real zorvane under Xvfb, with an X11 tray (trayer)
# and a notification service (dunst) on a session bus of the test's own. Without a tray the
# close button ends the program even with "トレイに残す" set, and nothing is said about it.
# With a tray: the icon comes up off; its menu switches the watch on, a copy is taken and a
# notice carries the page's title and nothing of its body; switched off, a copy stays on the
# clipboard; left clicks hide and bring back the window; the close button leaves Zorvane in
# the tray, "表示" brings it back and "終了" ends it, as does SIGTERM with the window in the
# tray. At 2x on a dark tray with the option off the close button ends it. Screenshots of the icons, the menu and the notice at 1x and 2x.
# Usage: tray_e2e.sh ZORVANE OUTPUT_DIR
set -euo pipefail
# the notices go to a service on a bus of our own, where they can be watched
if [ -z "${ZORVANE_TRAY_E2E_BUS:-}" ]; then
  ZORVANE_TRAY_E2E_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
zorvane="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"
e2e_start_display
mkdir -p "$tmp/bin" "$tmp/work"

ini="$tmp/bin/velk.ini"
ini_value() { tr -d '\r' <"$ini" | sed -n "s/^$1=//p"; }
ini_set() { sed -i "s/^$1=.*\r\$/$1=$2\r/" "$ini"; }
# The main window and the tray icon's window both carry the name Zorvane; the icon is the
# small one, found by its class as it sits deep inside the tray's window.
width_of() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^WIDTH=//p'; }
height_of() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^HEIGHT=//p'; }
main_window() {
  for w in $(xdotool search --onlyvisible --name '^Zorvane$' 2>/dev/null); do
    [ "$(width_of "$w")" -gt 100 ] && echo "$w"
  done | head -1
}
icon_window() {
  for w in $(xdotool search --onlyvisible --class zorvane 2>/dev/null); do
    [ "$(xdotool getwindowname "$w")" = Zorvane ] && [ "$(width_of "$w")" -le 100 ] && echo "$w"
  done | head -1
}
has_main() { [ -n "$(main_window)" ]; }
no_main() { [ -z "$(main_window)" ]; }
has_icon() { [ -n "$(icon_window)" ]; }
main_active() { [ -n "$(main_window)" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$(main_window)" ]; }
# a pop-up of the program that is neither the window nor the icon, and taller than a
# tooltip: the tray menu
menu_window() {
  for w in $(xdotool search --onlyvisible --class zorvane 2>/dev/null); do
    [ "$w" != "$(main_window)" ] && [ "$w" != "$(icon_window)" ] && [ "$(height_of "$w")" -gt 40 ] &&
      echo "$w"
  done | head -1
}
has_menu() { [ -n "$(menu_window)" ]; }
no_menu() { [ -z "$(menu_window)" ]; }
running() { kill -0 "$zpid" 2>/dev/null; }
ended() { ! running; }
# ends with status 0, by itself
ended_well() {
  wait_for 20 ended || fail "zorvane still runs"
  local status=0
  wait "$zpid" || status=$?
  [ "$status" -eq 0 ] || fail "zorvane exited with status $status"
}
# shot_of WINDOW FILE [MARGIN]: the screen around a window
shot_of() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local m="${3:-0}"
  import -window root -crop "$((WIDTH + 2 * m))x$((HEIGHT + 2 * m))+$((X - m < 0 ? 0 : X - m))+$((Y - m < 0 ? 0 : Y - m))" +repage "$2"
}
# the share of the icon's pixels in the green of "watch on"
green_share() {
  shot_of "$(icon_window)" "$tmp/icon.png"
  convert "$tmp/icon.png" -fx 'g > 0.35 && r < 0.3 && b < 0.3 ? 1 : 0' -format '%[fx:mean]' info:
}
icon_on() { awk -v g="$(green_share)" 'BEGIN { exit !(g > 0.1) }'; }
icon_off() { awk -v g="$(green_share)" 'BEGIN { exit !(g < 0.02) }'; }
# tray_menu KEYS...: opens the icon's menu with the right button and chooses with the keys
tray_menu() {
  xdotool mousemove --window "$(icon_window)" 5 5 click 3
  wait_for 10 has_menu || fail "the tray menu did not open"
  xdotool key "$@"
  wait_for 10 no_menu || fail "the tray menu stayed open"
}
# Two clicks closer than the double-click time (400 ms) are a double click, which the icon
# leaves alone: each click here comes half a second after whatever came before, as a person's
# separate clicks do.
tray_click() {
  sleep 0.5
  xdotool mousemove --window "$(icon_window)" 5 5 click 1
}
close_button() {
  xdotool windowactivate --sync "$(main_window)" >/dev/null 2>&1 || true
  wait_for 10 main_active || fail "the window did not become active"
  xdotool key alt+F4
}
copy() { printf '%s' "$1" | xclip -selection clipboard -i; }
clipboard() { xclip -selection clipboard -o 2>/dev/null || true; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
current_page_is() { [ "$(cat "$tmp/work/PRO[-1]" 2>/dev/null)" = "$(printf '%s' "$1")" ]; }
# holds SECONDS COMMAND...: the command stays true for that long (what must not happen)
holds() {
  local limit=$(($1 * 10))
  shift
  for ((n = 0; n < limit; n++)); do
    "$@" || return 1
    sleep 0.1
  done
}
notices() { grep -c 'member=Notify' "$tmp/notify.log" || true; }

# ---- no tray on the desktop: the option changes nothing, and nothing is said ----
printf '[BOOL]\r\nTRAYKEEP=1\r\nTRAYNOTICE=0\r\n' >"$ini"
e2e_start_program "$zorvane"
wait_for 20 has_main || fail "no Zorvane window"
has_icon && fail "an icon is up without a tray"
close_button
ended_well
grep -i 'tray' "$tmp/zorvane.log" && fail "something was said about the tray"
[ "$(ini_value TRAYKEEP)" = 1 ] || fail "TRAYKEEP was not kept"

# ---- a tray, a notification service, and a watch on the bus ----
trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
  --transparent false >"$tmp/trayer.log" 2>&1 &
tray_pid=$!
pids+=($tray_pid)
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
  >"$tmp/notify.log" 2>&1 &
pids+=($!)
dunst >"$tmp/dunst.log" 2>&1 &
pids+=($!)
has_owner() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
wait_for 20 has_owner org.freedesktop.Notifications || fail "dunst did not start"
wait_for 20 sh -c 'xdotool search --onlyvisible --class trayer >/dev/null 2>&1' || fail "trayer did not start"
wait_for 10 test -s "$tmp/notify.log" || fail "dbus-monitor did not start"

ini_set TRAYNOTICE 1
e2e_start_program "$zorvane"
wait_for 20 has_main || fail "no Zorvane window"
wait_for 20 has_icon || fail "no icon in the tray"
wait_for 10 icon_off || fail "the icon does not show the watch off: $(green_share)"
shot_of "$(icon_window)" "$out/e2e_tray_icon_off_1x.png" 4

# the menu switches the watch on
xdotool mousemove --window "$(icon_window)" 5 5 click 3
wait_for 10 has_menu || fail "the tray menu did not open"
sleep 0.3
import -window root "$out/e2e_tray_menu_1x.png"
xdotool key Down Return
wait_for 10 no_menu || fail "the tray menu stayed open"
wait_for 10 icon_on || fail "the icon does not show the watch on: $(green_share)"
shot_of "$(icon_window)" "$out/e2e_tray_icon_on_1x.png" 4

# a copy is taken, and told by its title alone
copy "$(printf 'Tray title\nsecret body')"
wait_for 10 current_page_is "$(printf 'Tray title\r\nsecret body\r\n')" ||
  fail "the copy was not taken: $(cat "$tmp/work/PRO[-1]" 2>/dev/null)"
wait_for 10 grep -q '"Tray title"' "$tmp/notify.log" || fail "no notice with the title"
grep -q 'secret body' "$tmp/notify.log" && fail "the notice carried the page's body"
wait_for 10 sh -c '[ "$(dunstctl count displayed)" -ge 1 ]' || fail "dunst shows no notice"
sleep 0.5
import -window root "$out/e2e_tray_notice_1x.png"
[ "$(notices)" -eq 1 ] || fail "$(notices) notices for one copy"

# switched off by the menu: the next copy stays on the clipboard
tray_menu Down Return
wait_for 10 icon_off || fail "the icon still shows the watch on"
copy "not taken"
holds 3 clipboard_is "not taken" || fail "the watch took a copy while off"
current_page_is "$(printf 'Tray title\r\nsecret body\r\n')" || fail "the page changed while off"

# a left click hides the active window, the next one brings it back
xdotool windowactivate --sync "$(main_window)" >/dev/null 2>&1 || true
wait_for 10 main_active || fail "the window did not become active"
tray_click
wait_for 10 no_main || fail "a click on the icon did not hide the active window"
tray_click
wait_for 10 main_active || fail "a click on the icon did not bring the window back"

# "トレイに残す": the close button leaves Zorvane in the tray; "表示" brings it back
close_button
wait_for 10 no_main || fail "the close button did not hide the window"
holds 1 running || fail "the close button ended Zorvane although it is kept in the tray"
tray_menu Down Down Return
wait_for 10 has_main || fail "表示 did not bring the window back"
# "終了" ends it from the tray, the window hidden, with everything written
close_button
wait_for 10 no_main || fail "the close button did not hide the window"
tray_menu Up Return
ended_well
[ "$(ini_value TRAYKEEP)" = 1 ] && [ "$(ini_value TRAYNOTICE)" = 1 ] || fail "options not kept: $(cat "$ini")"
current_page_is "$(printf 'Tray title\r\nsecret body\r\n')" || fail "the current page was not kept"

# kept in the tray, a termination signal (a logout) still ends it
e2e_start_program "$zorvane"
wait_for 20 has_main || fail "no Zorvane window"
wait_for 20 has_icon || fail "no icon in the tray"
close_button
wait_for 10 no_main || fail "the close button did not hide the window"
e2e_stop_program

# ---- 2x on a dark tray, the option off: the close button ends Zorvane ----
kill "$tray_pid"
wait "$tray_pid" 2>/dev/null || true
trayer --edge top --align right --widthtype request --height 48 --SetDockType true \
  --transparent true --alpha 0 --tint 0x202020 >"$tmp/trayer2.log" 2>&1 &
pids+=($!)
ini_set TRAYKEEP 0
e2e_start_program "$zorvane" QT_SCALE_FACTOR=2
wait_for 20 has_main || fail "no Zorvane window at 2x"
wait_for 20 has_icon || fail "no icon in the tray at 2x"
wait_for 10 icon_off || fail "the icon does not show the watch off at 2x: $(green_share)"
shot_of "$(icon_window)" "$out/e2e_tray_icon_off_2x.png" 4
xdotool mousemove --window "$(icon_window)" 5 5 click 3
wait_for 10 has_menu || fail "the tray menu did not open at 2x"
sleep 0.3
import -window root "$out/e2e_tray_menu_2x.png"
xdotool key Down Return
wait_for 10 no_menu || fail "the tray menu stayed open at 2x"
wait_for 10 icon_on || fail "the icon does not show the watch on at 2x: $(green_share)"
shot_of "$(icon_window)" "$out/e2e_tray_icon_on_2x.png" 4
close_button
ended_well
echo "tray e2e passed"
