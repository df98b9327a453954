#!/usr/bin/env bash
# Drives the settings of the real zorvane under Xvfb: a window kept on top at start, the font
# dialog cancelled, the settings panel from the menu (which takes the window off top), both
# track bars moved with the keyboard, wrapping off and on, a width typed, "常に手前に表示"
# checked again; a click into the main window closes the panel; the watch panel opens beneath
# the window on top; backups every 9 s at the left end; SIGTERM; checks velk.ini and the
# window's state through the window manager, and keeps screenshots of both panels.
# Usage: settings_panel_e2e.sh ZORVANE OUTPUT_DIR
set -euo pipefail
zorvane="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"
e2e_start_display
mkdir -p "$tmp/bin"
printf '[BOOL]\r\nBOOL4=1\r\n' >"$tmp/bin/velk.ini"
e2e_start_program "$zorvane"
e2e_find_window
sleep 1

# the main window as the window manager has it now (Qt may make a new X window when the
# stay-on-top style changes)
main_window() { xdotool search --onlyvisible --name '^Zorvane$' 2>/dev/null | head -1; }
on_top() { xprop -id "$(main_window)" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }
not_on_top() { ! on_top; }
panels() { xdotool search --onlyvisible --class zorvane 2>/dev/null | grep -vx "$(main_window)" || true; }
has_panel() { [ -n "$(panels)" ]; }
no_panel() { [ -z "$(panels)" ]; }
# the client area's top-left on the screen, as X has it
client_place() { xwininfo -id "$(main_window)" | awk '/Absolute upper-left [XY]/ { printf "%s ", $4 }'; }
ini_value() { tr -d '\r' <"$tmp/bin/velk.ini" | sed -n "s/^$1=//p"; }

wait_for 10 on_top || fail "BOOL4=1 did not put the window on top"
place="$(client_place)"
echo "window at $place"
# its first place is the frame's: the title bar is on the screen
top_extent=""
_extents() {
  top_extent="$(xprop -id "$(main_window)" _NET_FRAME_EXTENTS 2>/dev/null |
    awk -F', ' '/=/ { print $3 }')"
  [[ "$top_extent" =~ ^[0-9]+$ ]]
}
wait_for 10 _extents || fail "the window manager never told the frame's extents"
[ "${place#* }" -ge "$top_extent" ] || fail "the title bar is above the screen: $place"

# ---- the font dialog (access key 7), cancelled: the width still follows the font's size ----
xdotool key alt+7
wait_for 10 sh -c '[ "$(xdotool getactivewindow)" != "$(xdotool search --onlyvisible --name "^Zorvane\$" | head -1)" ]' ||
  fail "the font dialog did not open"
sleep 0.5
import -window root "$out/e2e_font_dialog.png"
xdotool key Escape
e2e_find_window

# ---- the settings panel (access key 0): the window leaves the top ----
xdotool key alt+0
wait_for 10 has_panel || fail "the settings panel did not pop up"
panel="$(panels | head -1)"
eval "$(xdotool getwindowgeometry --shell "$panel" | sed 's/^/P/')"
echo "panel ${PWIDTH}x${PHEIGHT} at $PX,$PY"
wait_for 10 not_on_top || fail "opening the panel left the window on top"
[ "$(client_place)" = "$place" ] || fail "off top, the window moved from $place to $(client_place)"
[ "$(xdotool getactivewindow)" = "$panel" ] || fail "the panel is not the active window"
sleep 0.5
import -window root "$out/e2e_settings_panel.png"

# The keyboard walks the controls in their order: backup bar, watch bar, wrap box, width,
# automatic title, stay on top. The backup bar moves by pages and to its ends only.
xdotool key Home
xdotool key Tab End Left Left
xdotool key Tab space
sleep 0.3
import -window root "$out/e2e_settings_wrap_off.png"
xdotool key space
xdotool key Tab ctrl+a 1 0
xdotool key Tab Tab space
wait_for 10 on_top || fail "checking the box did not put the window back on top"
has_panel || fail "the panel closed when the window went on top"
[ "$(client_place)" = "$place" ] || fail "on top, the window moved from $place to $(client_place)"
sleep 0.5
import -window root "$out/e2e_settings_changed.png"

# ---- a click into the main window closes the panel ----
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
xdotool mousemove --window "$(main_window)" $((WIDTH / 2)) $((HEIGHT / 3)) click 1
wait_for 10 no_panel || fail "the panel stayed up after a click into the main window"

# ---- the watch panel leaves the window on top and opens beneath it ----
e2e_find_window
xdotool key alt+minus
wait_for 10 has_panel || fail "the watch panel did not pop up"
watch="$(panels | head -1)"
on_top || fail "the watch panel took the window off top"
stacking="$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x' || true)"
below="$(printf '%s\n' "$stacking" | grep -n -i "$(printf '0x%x' "$watch")" | cut -d: -f1)"
above="$(printf '%s\n' "$stacking" | grep -n -i "$(printf '0x%x' "$(main_window)")" | cut -d: -f1)"
echo "stacking: watch panel $below, main window $above"
[ -n "$below" ] && [ -n "$above" ] && [ "$below" -lt "$above" ] ||
  fail "the watch panel is not beneath the window on top"
sleep 0.3
import -window root "$out/e2e_watch_panel_under_top.png"
xdotool mousemove --window "$(main_window)" $((WIDTH / 2)) $((HEIGHT / 3)) click 1
wait_for 10 no_panel || fail "the watch panel stayed up"

# ---- the backup bar at its left end writes the state files every 9 s ----
rm -f 'PRO[-1]'
wait_for 12 test -e 'PRO[-1]' || fail "no backup within 12 s"
rm -f 'PRO[-1]'
start=$(date +%s%N)
wait_for 12 test -e 'PRO[-1]' || fail "no second backup within 12 s"
gap=$((($(date +%s%N) - start) / 1000000))
echo "next backup after $gap ms"
[ "$gap" -ge 8000 ] && [ "$gap" -le 9600 ] || fail "backups come $gap ms apart, not 9 s"

# ---- SIGTERM: the options kept, the window still on top ----
on_top || fail "the window is not on top at the end"
e2e_stop_program
echo "--- velk.ini"
tr -d '\r' <"$tmp/bin/velk.ini" | grep -E '^(BOOL|MOJISUU)'
[ "$(ini_value BOOL2)" = 1 ] || fail "BOOL2 is '$(ini_value BOOL2)'"
[ "$(ini_value BOOL3)" = 0 ] || fail "BOOL3 is '$(ini_value BOOL3)'"
[ "$(ini_value BOOL4)" = 1 ] || fail "BOOL4 is '$(ini_value BOOL4)'"
[ "$(ini_value MOJISUU)" = 10 ] || fail "MOJISUU is '$(ini_value MOJISUU)'"
echo "PASS"
