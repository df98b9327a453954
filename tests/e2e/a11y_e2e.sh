#!/usr/bin/env bash
# Reads the real zorvane through the accessibility bus under Xvfb, as a screen reader does: the
# editor is found by its role and name and its text is the page (a reference read as its
# character), the title list has its name, and typing moves the caret offset the bus reports.
# Usage: a11y_e2e.sh ZORVANE
set -euo pipefail
zorvane="$1"
probe="$(cd "$(dirname "$0")" && pwd)/a11y_probe.py"
# Debian's Python, which has pyatspi, whatever python3 comes first on PATH
py=/usr/bin/python3

source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/editor_e2e_lib.sh"
e2e_start_display

for tool in dbus-launch "$py" /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
"$py" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing (tools/setup.sh)"

# a session bus of our own, and the accessibility bus beside it
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$tmp/at-spi.log" 2>&1 &
pids+=($!)
bus_up() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1
}
wait_for 20 bus_up || fail "the accessibility bus did not start"

# half-width kana, a reference to a character CP932 lacks, a TAB and a second line
printf '\xb6\xd2\xd7 &#128512;\tx\r\nsecond line\r\n' >"$tmp/page"
editor_start "$zorvane" "$tmp/page" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

want="$(printf 'ｶﾒﾗ 😀\tx\nsecond line\n')"
text_is() { [ "$("$py" "$probe" text 2>>"$tmp/probe.log")" = "$1" ]; }
caret_is() { [ "$("$py" "$probe" caret 2>>"$tmp/probe.log")" = "$1" ]; }
wait_for 30 text_is "$want" ||
  fail "the editor's text on the bus is '$("$py" "$probe" text 2>&1 || true)'"
[ "$("$py" "$probe" list)" = "タイトル一覧" ] || fail "no title list named タイトル一覧 on the bus"

key() { xdotool key --delay 60 "$@"; }
click_at() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
# the editor gets the focus; the caret to the start of the page
click_at "$(px 5)" "$row0_y"
key ctrl+Home
wait_for 20 caret_is 0 || fail "caret offset $("$py" "$probe" caret || true), not 0"
# End: past the kana, the blank, the reference's one character (two UTF-16 units), TAB and x
key End
wait_for 20 caret_is 8 || fail "caret offset $("$py" "$probe" caret || true) after End, not 8"
xdotool type --delay 60 "ab"
wait_for 20 caret_is 10 || fail "caret offset $("$py" "$probe" caret || true) after typing"
wait_for 20 text_is "$(printf 'ｶﾒﾗ 😀\txab\nsecond line\n')" || fail "typed text not on the bus"

e2e_stop_program
cmp -s 'PRO[-1]' <(printf '\xb6\xd2\xd7 &#128512;\txab\r\nsecond line\r\n') ||
  fail "the stored page differs: $(od -c 'PRO[-1]' | head -5)"
echo "a11y e2e: ok"
