#!/usr/bin/env bash
# Types Japanese into the real zorvane through a real input method (ibus with anthy) under
# Xvfb: the composition shows at the caret, the committed word is stored once.
# Usage: ime_e2e.sh ZORVANE OUTPUT_DIR
set -euo pipefail
zorvane="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/editor_e2e_lib.sh"
source "$(dirname "$0")/ime_lib.sh"
e2e_start_display
ime_start

printf 'ab\r\n' >"$tmp/page"
editor_start "$zorvane" "$tmp/page" QT_IM_MODULE=ibus
# the first row of the view in a shot of the window, from the left margin to well right of "ab"
band="$(px 380)x$(px 12)+$(px 5)+$((menu_h + 4))"
brightness() { convert "$1" -crop "$band" -colorspace Gray -format '%[fx:mean]' info:; }

xdotool mousemove --window "$win" "$(px 5)" "$row0_y" click 1
sleep 0.3
xdotool key End
wait_for 10 anthy_on || fail "anthy is not the engine for the window"
sleep 0.5
import -window "$win" "$tmp/before.png"

xdotool type --delay 120 nihon
sleep 0.5
xdotool key space
sleep 1
import -window "$win" "$tmp/preedit.png"
import -window root "$out/e2e_ime_preedit.png"
# the composition is drawn over the row at the caret; the page holds nothing of it yet
before=$(brightness "$tmp/before.png")
during=$(brightness "$tmp/preedit.png")
echo "brightness of the caret's row: $before before, $during while composing"
awk -v a="$before" -v b="$during" 'BEGIN { exit !(b < a - 0.002) }' ||
  fail "no composition drawn at the caret"

xdotool key Return
sleep 1
import -window root "$out/e2e_ime_committed.png"

editor_stop
printf 'ab\x93\xfa\x96\x7b\r\n' >"$tmp/want"  # ab日本 in CP932, once
page_is "$tmp/want"
echo "PASS"
