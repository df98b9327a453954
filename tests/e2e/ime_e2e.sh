#!/usr/bin/env bash
# Types Japanese into the real zorvane through a real input method (ibus with anthy) under
# Xvfb: the composition shows at the caret, the committed word is stored once.
# Usage: ime_e2e.sh ZORVANE OUTPUT_DIR
set -euo pipefail
zorvane="$1"
out="$2"
mkdir -p "$out"

# The anthy engine is a Python program: Debian's python3 with its gi bindings must come first.
export PATH="/usr/bin:/bin:$PATH"
for tool in ibus ibus-daemon dbus-launch gsettings; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/setup.sh installs it)"; exit 1; }
done

source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/editor_e2e_lib.sh"
# ibus is asked to leave before the rest is stopped
ime_cleanup() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && timeout 5 ibus exit >/dev/null 2>&1 || true
  cleanup
}
trap ime_cleanup EXIT
e2e_start_display

# ---- a session bus of our own, ibus on it, anthy in hiragana ----
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
export GTK_IM_MODULE=ibus XMODIFIERS=@im=ibus
gsettings set org.freedesktop.ibus.engine.anthy.common input-mode 0 ||
  fail "could not set anthy's input mode"
ibus-daemon -x -r --cache=refresh >"$tmp/ibus.log" 2>&1 &
pids+=($!)
# `ibus engine NAME` answers failure even when it switched, so the switch is read back
anthy_on() {
  ibus engine anthy >/dev/null 2>&1 || true
  [ "$(ibus engine 2>/dev/null)" = anthy ]
}
wait_for 30 anthy_on || fail "ibus did not take the anthy engine"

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
