# Shared by the end-to-end scripts that type through a real input method (sourced after
# e2e_lib.sh): a session bus of our own with ibus on it and the anthy engine in hiragana.

# The anthy engine is a Python program: Debian's python3 with its gi bindings must come first.
export PATH="/usr/bin:/bin:$PATH"

# ibus is asked to leave before the rest is stopped
ime_cleanup() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && timeout 5 ibus exit >/dev/null 2>&1 || true
  cleanup
}

# `ibus engine NAME` answers failure even when it switched, so the switch is read back
anthy_on() {
  ibus engine anthy >/dev/null 2>&1 || true
  [ "$(ibus engine 2>/dev/null)" = anthy ]
}

# ime_start (after e2e_start_display): ibus running with anthy as its engine; programs started
# afterwards with QT_IM_MODULE=ibus type through it
ime_start() {
  local tool
  for tool in ibus ibus-daemon dbus-launch gsettings; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
  done
  trap ime_cleanup EXIT
  eval "$(dbus-launch --sh-syntax)"
  pids+=("$DBUS_SESSION_BUS_PID")
  export GTK_IM_MODULE=ibus XMODIFIERS=@im=ibus
  gsettings set org.freedesktop.ibus.engine.anthy.common input-mode 0 ||
    fail "could not set anthy's input mode"
  ibus-daemon -x -r --cache=refresh >"$tmp/ibus.log" 2>&1 &
  pids+=($!)
  wait_for 30 anthy_on || fail "ibus did not take the anthy engine"
}
