#!/usr/bin/env bash
# Drives the real zorvane under Xvfb: three starts and stops keep the window where it was, a
# stored placement puts the client area where it says, a garbage one still on the screen, and
# a huge font size is written back clamped; a settings file that cannot be read
# is told of at start and left alone, and one that cannot be written holds nothing back:
# SIGTERM still ends the program at once with its state files written.
# Usage: state_files_e2e.sh ZORVANE OUTPUT_DIR
set -euo pipefail
zorvane="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"

e2e_start_display
mkdir "$tmp/bin" "$tmp/work"
cp "$zorvane" "$tmp/bin/zorvane"
ini="$tmp/bin/velk.ini"
cd "$tmp/work"

# start_zorvane: starts it, finds and activates its window ($zpid, $win)
start_zorvane() {
  "$tmp/bin/zorvane" >>"$tmp/zorvane.log" 2>&1 &
  zpid=$!
  pids+=("$zpid")
  e2e_find_window
  sleep 1
}


# the client area's top-left on the screen, as X has it
client_place() { xwininfo -id "$win" | awk '/Absolute upper-left [XY]/ { printf "%s ", $4 }'; }
stored_place() { tr -d '\r' <"$ini" | grep -E '^velkfirm\.(X|Y|XSize|YSize)=' | tr '\n' ' '; }

# ---- three starts and stops leave the window where it was ----
places=() stored=()
for run in 1 2 3; do
  start_zorvane
  places+=("$(client_place)")
  e2e_stop_program 20
  stored+=("$(stored_place)")
  echo "run $run: client at ${places[-1]}; stored ${stored[-1]}"
done
[ "${places[0]}" = "${places[1]}" ] && [ "${places[1]}" = "${places[2]}" ] ||
  fail "the window moved between starts: ${places[*]}"
[ "${stored[0]}" = "${stored[1]}" ] && [ "${stored[1]}" = "${stored[2]}" ] ||
  fail "the stored placement changed: ${stored[*]}"

# ---- a stored placement is the client area's ----
w=$(stored_place | sed -E 's/.*XSize=([0-9]+).*/\1/')
h=$(stored_place | sed -E 's/.*YSize=([0-9]+).*/\1/')
x0=$(stored_place | sed -E 's/.*velkfirm\.X=([0-9]+).*/\1/')
y0=$(stored_place | sed -E 's/.*velkfirm\.Y=([0-9]+).*/\1/')
tr -d '\r' <"$ini" | sed -E "s/^velkfirm\.X=.*/velkfirm.X=200/; s/^velkfirm\.Y=.*/velkfirm.Y=150/;
  s/^velkfirm\.XSize=.*/velkfirm.XSize=$((200 + w - x0))/;
  s/^velkfirm\.YSize=.*/velkfirm.YSize=$((150 + h - y0))/" >"$ini.new"
mv "$ini.new" "$ini"
start_zorvane
[ "$(client_place)" = "200 150 " ] || fail "placed at $(client_place) instead of 200 150"
import -window root "$out/e2e_state_files_place.png"
e2e_stop_program 20
[ "$(stored_place | grep -oE 'velkfirm\.[XY]=[0-9]+' | tr '\n' ' ')" = "velkfirm.X=200 velkfirm.Y=150 " ] ||
  fail "stored back as $(stored_place)"

# ---- hostile values: a garbage placement size and a font size that overflowed ----
tr -d '\r' <"$ini" | sed -E "s/^velkfirm\.X=.*/velkfirm.X=100/; s/^velkfirm\.Y=.*/velkfirm.Y=-50000/;
  s/^velkfirm\.XSize=.*/velkfirm.XSize=2000000000/; s/^velkfirm\.YSize=.*/velkfirm.YSize=2000000000/;
  s/^belarofont\.Size=.*/belarofont.Size=2000000000/" >"$ini.new"
mv "$ini.new" "$ini"
start_zorvane
read -r cx cy <<<"$(client_place)"
eval "$(xdotool getwindowgeometry --shell "$win")"
import -window root "$out/e2e_state_files_hostile.png"
[ "$cx" -ge 0 ] && [ "$cy" -ge 0 ] && [ $((cx + WIDTH)) -le 1024 ] && [ $((cy + HEIGHT)) -le 768 ] ||
  fail "the window is not on the screen: client at $cx $cy, ${WIDTH}x$HEIGHT"
e2e_stop_program 20
tr -d '\r' <"$ini" | grep -qx 'belarofont\.Size=500' ||
  fail "the font size was written back as $(tr -d '\r' <"$ini" | grep '^belarofont\.Size=')"

# find_box: sets $box to a visible dialog of ours (a message or error box)
find_box() {
  box=""
  local w
  for w in $(xdotool search --onlyvisible --name '^Zorvane$' 2>/dev/null); do
    if xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
      box=$w
      return 0
    fi
  done
  return 1
}

# new_page: New from the menu (its first item, in the menu bar's first row), and a page file
# appears
new_page() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove --window "$win" 30 $(((10 * WIDTH + 300) / 601)) click 1
  wait_for 10 sh -c 'ls qe* >/dev/null 2>&1' || fail "New stored nothing"
}

# ---- a settings file that cannot be read is told once at start and left alone ----
rm -f "$ini"
mkdir "$ini"
printf 'Kept title\r\nbody\r\n' >'PRO[-1]'
"$tmp/bin/zorvane" >"$tmp/zorvane.log" 2>&1 &
zpid=$!
pids+=("$zpid")
wait_for 20 find_box || fail "no box told of the unreadable settings file"
import -window root "$out/e2e_state_files_unreadable.png"
xdotool windowactivate --sync "$box" key Return
e2e_find_window
new_page
e2e_stop_program 4
[ "$(cat PROZZ)" = "$(printf 'Kept title\r\n')" ] || fail "PROZZ: $(cat -A PROZZ)"
[ -d "$ini" ] || fail "the settings directory was replaced"

# ---- a settings file that cannot be written holds nothing back at SIGTERM ----
rm -rf "$ini" qe* PROZZ PROXX
printf 'Second title\r\nbody\r\n' >'PRO[-1]'
: >"$tmp/zorvane.log"
start_zorvane
# the directory beside the executable goes away: writing the settings file fails
mv "$tmp/bin" "$tmp/bin.gone"
new_page
e2e_stop_program 4
mv "$tmp/bin.gone" "$tmp/bin"
[ "$(cat PROZZ)" = "$(printf 'Second title\r\n')" ] || fail "PROZZ: $(cat -A PROZZ)"
[ -e 'PRO[-1]' ] && [ ! -s 'PRO[-1]' ] || fail "PRO[-1] should be empty: $(cat -A 'PRO[-1]')"
grep -q 'velk.ini' "$tmp/zorvane.log" || fail "the settings failure was not told on standard error"
echo "--- standard error"
cat "$tmp/zorvane.log"
echo "PASS"
