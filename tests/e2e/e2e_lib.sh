# Shared by the end-to-end scripts (sourced): a temporary directory, clean-up, polling, and a
# display of our own with a window manager, so several runs can go on side by side.
# After e2e_start_display: $tmp, $DISPLAY, pids+=(...) for anything started later.

tmp="$(mktemp -d /tmp/zorvane-e2e.XXXXXX)"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$tmp"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -20 "$log"; } >&2
  done
  exit 1
}

# wait_for SECONDS COMMAND...: polls until the command succeeds
wait_for() {
  local limit=$(($1 * 10))
  shift
  for ((n = 0; n < limit; n++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Xvfb picks a free display number itself and tells it through a file descriptor; openbox
# gives windows focus and activation as a desktop does. Two servers choosing a number at the
# same moment can take each other's socket, so tests side by side start their displays one
# at a time (a lock in /tmp, closed for every program started), and the display and its
# window manager must answer before the display is used; one that never answers is replaced.
e2e_start_display() {
  local attempt xvfb wm lock
  exec {lock}>>/tmp/zorvane-e2e-display.lock
  flock "$lock"
  for attempt in 1 2 3; do
    : >"$tmp/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" {lock}>&- \
      >"$tmp/xvfb.log" 2>&1 &
    xvfb=$!
    pids+=($xvfb)
    wait_for 20 test -s "$tmp/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$tmp/display")"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    export XDG_RUNTIME_DIR="$tmp/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    if wait_for 10 sh -c 'xprop -root >/dev/null 2>&1'; then
      openbox {lock}>&- >"$tmp/openbox.log" 2>&1 &
      wm=$!
      pids+=($wm)
      wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' &&
        break
      kill "$wm" 2>/dev/null || true
    fi
    echo "display $DISPLAY or its window manager does not answer (attempt $attempt)" >&2
    kill "$xvfb" 2>/dev/null || true
    [ "$attempt" -lt 3 ] || fail "openbox did not start"
  done
  exec {lock}>&-
}

# e2e_find_window: sets $win to the visible Zorvane main window and activates it
e2e_find_window() {
  win=""
  _find() {
    win="$(xdotool search --onlyvisible --name '^Zorvane$' 2>/dev/null | head -1)"
    [ -n "$win" ]
  }
  _active() {
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ]
  }
  wait_for 20 _find || fail "no Zorvane window"
  wait_for 20 _active || fail "the Zorvane window never became active"
}

# e2e_start_program ZORVANE [ENV=VALUE...]: copies the program to $tmp/bin (its velk.ini goes
# there), enters $tmp/work and starts it there with the given environment; sets $zpid
e2e_start_program() {
  mkdir -p "$tmp/bin" "$tmp/work"
  cp "$1" "$tmp/bin/zorvane"
  shift
  cd "$tmp/work"
  env "$@" "$tmp/bin/zorvane" >"$tmp/zorvane.log" 2>&1 &
  zpid=$!
  pids+=($zpid)
}

# e2e_stop_program [SECONDS]: SIGTERM to $zpid, as the window's close button. The program must
# be gone within SECONDS (20 by default) and exit with status 0, so a crash or a hang at exit
# fails the test.
e2e_stop_program() {
  local limit="${1:-20}" status=0
  kill -TERM "$zpid" 2>/dev/null || fail "zorvane had already ended before SIGTERM"
  wait_for "$limit" sh -c "! kill -0 $zpid 2>/dev/null" ||
    fail "zorvane still runs $limit s after SIGTERM"
  wait "$zpid" || status=$?
  [ "$status" -eq 0 ] || fail "zorvane exited with status $status after SIGTERM"
}

# e2e_type TEXT [DELAY_MS]: types TEXT with xdotool. A character the keyboard map lacks is
# first given a spare key of its own for the rest of the run: xdotool's own mapping lasts one
# key, and a program that reads the map late on a busy machine sees that key unmapped again.
e2e_spare_keys=()
declare -A e2e_mapped=()
e2e_type() {
  local code
  if [ ${#e2e_spare_keys[@]} -eq 0 ]; then
    mapfile -t e2e_spare_keys < <(xmodmap -pke | awk 'NF <= 3 && $2 > 8 { print $2 }')
  fi
  for code in $(python3 -c 'import sys; print(" ".join(sorted({"%04X" % ord(c) for c in sys.argv[1] if ord(c) > 127})))' "$1"); do
    [ -n "${e2e_mapped[$code]:-}" ] && continue
    [ ${#e2e_spare_keys[@]} -gt 0 ] || fail "no spare key left for U+$code"
    xmodmap -e "keycode ${e2e_spare_keys[0]} = U$code"
    e2e_mapped[$code]=${e2e_spare_keys[0]}
    e2e_spare_keys=("${e2e_spare_keys[@]:1}")
  done
  xdotool type --delay "${2:-60}" "$1"
}

# e2e_watch_on: switches the clipboard watch on through its panel (menu access key "-", the
# check box "する" at 32,24 of the 177-pixel-wide panel); the panel closes once the main
# window $win is active again
e2e_watch_on() {
  local panel
  _panels() { xdotool search --onlyvisible --class zorvane 2>/dev/null | grep -vx "$win" || true; }
  _panel_up() { [ -n "$(_panels)" ]; }
  _panel_gone() { [ -z "$(_panels)" ]; }
  xdotool key alt+minus
  wait_for 10 _panel_up || fail "the watch panel did not pop up"
  panel="$(_panels | head -1)"
  eval "$(xdotool getwindowgeometry --shell "$panel" | sed 's/^/P/')"
  xdotool mousemove --window "$panel" $((40 * PWIDTH / 177)) $((40 * PWIDTH / 177)) click 1
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  wait_for 10 _panel_gone || fail "the watch panel stayed up"
}
