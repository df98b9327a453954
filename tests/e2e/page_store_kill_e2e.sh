#!/usr/bin/env bash
# The real zorvane under Xvfb killed with SIGKILL two seconds after typing: what was typed is
# on disk and comes back at the next start; a page cleared from the menu leaves disk within
# moments, Ctrl+Z brings it back, and that reaches disk too.
# Usage: page_store_kill_e2e.sh ZORVANE OUTPUT_DIR
set -euo pipefail
zorvane="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/editor_e2e_lib.sh"
e2e_start_display

kill_now() {
  kill -KILL "$zpid"
  wait "$zpid" 2>/dev/null || true
}
# restart: the same program in the same directory, the files as the kill left them
restart() {
  "$tmp/bin/zorvane" >>"$tmp/zorvane.log" 2>&1 &
  zpid=$!
  pids+=("$zpid")
  e2e_find_window
}
current_is() { [ "$(cat 'PRO[-1]' 2>/dev/null)" = "$1" ]; }
no_temp_files() { ! ls | grep -q '\.tmp'; }

typed="typed before the kill"

# 1. typing into an empty page, the kill two seconds after the last key
: >"$tmp/empty"
editor_start "$zorvane" "$tmp/empty"
xdotool mousemove --window "$win" "$(px 5)" "$row0_y" click 1
xdotool type --delay 30 "$typed"
sleep 2
kill_now
current_is "$typed" || fail "PRO[-1] after the kill: $(cat -A 'PRO[-1]')"
no_temp_files || fail "a temporary file was left: $(ls)"

# 2. the next start has it; "削除(&3)" clears it from disk as well, Ctrl+Z brings it back
restart
import -window root "$out/e2e_page_store_kill.png"
xdotool key alt+3
wait_for 10 current_is "" || fail "the cleared page is still on disk: $(cat -A 'PRO[-1]')"
# the title list has the keys after a start: Ctrl+Z is the editor's, so a click goes there first
xdotool mousemove --window "$win" "$(px 5)" "$row0_y" click 1
xdotool key ctrl+z
wait_for 10 current_is "$typed" || fail "Ctrl+Z did not bring the page back: $(cat -A 'PRO[-1]')"
kill_now
current_is "$typed" || fail "PRO[-1] after the second kill: $(cat -A 'PRO[-1]')"

# 3. a start and a regular end keep it: the program read it back into its editor
restart
e2e_stop_program
current_is "$typed" || fail "PRO[-1] after the last start: $(cat -A 'PRO[-1]')"
no_temp_files || fail "a temporary file was left: $(ls)"
echo "PASS"
