# Shared by the editor's end-to-end scripts (sourced after e2e_lib.sh and e2e_start_display):
# zorvane started on a prepared current page, the editor's place in its window, and the
# stop by SIGTERM.

# The window is laid out for 120 pixels per inch, 601 wide there: px N is N such pixels here.
px() { echo $((($1 * WIDTH + 300) / 601)); }

# editor_start ZORVANE PAGE [NAME=VALUE...]: runs a copy of zorvane in $tmp/work with the
# bytes of PAGE as the current page and no stored pages, the environment given added; then
# sets zpid, win, WIDTH, HEIGHT, menu_h (the menu bar's height) and row0_y (inside the first
# row of the editor's view whatever the font).
editor_start() {
  local zorvane="$1" page="$2"
  shift 2
  mkdir -p "$tmp/bin" "$tmp/work"
  cp "$zorvane" "$tmp/bin/zorvane"
  cd "$tmp/work"
  cp "$page" 'PRO[-1]'
  : >PROXX
  : >PROZZ
  env "$@" "$tmp/bin/zorvane" >"$tmp/zorvane.log" 2>&1 &
  zpid=$!
  pids+=($zpid)
  e2e_find_window
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$win")"
  menu_h=$((HEIGHT - $(px 377)))
  row0_y=$((menu_h + 2 + 2 + 3))
}

# editor_stop: SIGTERM, as the window's close button; the state files are then written
editor_stop() { e2e_stop_program; }

# page_is FILE: fails with both dumps unless the stored current page holds FILE's bytes
page_is() {
  cmp -s 'PRO[-1]' "$1" && return 0
  echo "--- PRO[-1]"
  od -c 'PRO[-1]' | head -20
  echo "--- wanted"
  od -c "$1" | head -20
  fail "PRO[-1] differs"
}
