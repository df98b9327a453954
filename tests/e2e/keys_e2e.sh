#!/usr/bin/env bash
# Drives the real zorvane's editor under Xvfb with keyboard and mouse: typing ASCII and
# Japanese, Return, Backspace, Shift selection, a mouse drag, a scroll-bar click, the wheel
# and the editing shortcuts; then SIGTERM, and the current page checked byte for byte.
# Usage: keys_e2e.sh ZORVANE OUTPUT_DIR
set -euo pipefail
zorvane="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/editor_e2e_lib.sh"
e2e_start_display

# sixty short lines, one row each: l00 .. l59
for i in $(seq -w 0 59); do printf 'l%s\r\n' "$i"; done >"$tmp/page"
editor_start "$zorvane" "$tmp/page"

margin_x=$(px 5) # the left margin: column 0
far_x=$(px 400)  # well right of every row's end
# the vertical bar's down arrow, in the editor's bottom-right corner inside its border
arrow_x=$(($(px 601) - 2 - 5))
arrow_y=$((menu_h + $(px 281) - 2 - 5))

key() { xdotool key --delay 60 "$@"; sleep 0.2; }
type_text() { e2e_type "$1"; sleep 0.2; }
click_at() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.3; }

# 1. a click puts the caret into the editor; End, ASCII, Return, Backspace, Japanese
click_at "$margin_x" "$row0_y"
key End
type_text " xyz"
key Return
type_text "hello"
key BackSpace BackSpace
type_text "日本"
# 2. Shift selection replaced by a typed character; more Japanese after it
key Home shift+End
type_text "Q"
key End
type_text "語"
# 3. copy a line with Shift+Down and Ctrl+C, paste it twice at the end; undo both, redo
# both with either key, undo one again
key ctrl+Home shift+Down ctrl+c ctrl+End ctrl+v ctrl+v ctrl+z ctrl+z ctrl+y ctrl+shift+z ctrl+z
# 4. a mouse drag over the first row selects it; typing replaces it
key ctrl+Home
xdotool mousemove --window "$win" "$margin_x" "$row0_y" mousedown 1
sleep 0.2
xdotool mousemove --window "$win" "$((margin_x + 20))" "$row0_y"
sleep 0.2
xdotool mousemove --window "$win" "$far_x" "$row0_y" mouseup 1
sleep 0.3
type_text "D"
# 5. the scroll bar's arrow moves the view one row; a click at the top row types there
click_at "$arrow_x" "$arrow_y"
click_at "$margin_x" "$row0_y"
type_text "S"
# 6. one notch of the wheel moves it three rows more
xdotool mousemove --window "$win" "$far_x" "$((row0_y + 30))" click 5
sleep 0.3
click_at "$margin_x" "$row0_y"
type_text "W"
import -window root "$out/e2e_keys.png"
# 7. Ctrl+X cuts that row's text; Ctrl+V puts it before the row above
key Home shift+End ctrl+x Up ctrl+v
# 8. Ctrl+A and Ctrl+C put the whole page on the clipboard, with LF line ends
key ctrl+a ctrl+c
clip_is() { [ "$(xclip -o -selection clipboard 2>/dev/null | head -3)" = "$(printf 'D\nSQ語\nl01')" ]; }
wait_for 10 clip_is || fail "clipboard after Ctrl+A Ctrl+C: $(xclip -o -selection clipboard | head -3)"

editor_stop
{
  printf 'D\r\nSQ\x8c\xea\r\nl01\r\nWl03l02\r\n\r\n'  # 語 in CP932
  for i in $(seq -w 4 59); do printf 'l%s\r\n' "$i"; done
  printf 'l00 xyz\r\n'
} >"$tmp/want"
page_is "$tmp/want"
echo "PASS"
