#!/usr/bin/env bash
# The clipboard watch of the real zorvane under Xvfb against copies it used to lose: a
# program that copies twice from a timer without any input in between; a short copy right
# after a large one was stored (five times); copies made while the watch's message box is up,
# with a clipboard manager beside it; a name copied while the Save As dialog is open.
# Usage: watch_copies_e2e.sh ZORVANE CLIP_OWNER OUTPUT_DIR
set -euo pipefail
zorvane="$1"
clip_owner="$2"
out="$3"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"
e2e_start_display
mkdir -p "$tmp/work"
printf 'Start\r\n' >"$tmp/work/PRO[-1]"
e2e_start_program "$zorvane"
e2e_find_window
main="$win"

copy() { printf '%s' "$1" | xclip -selection clipboard -i; }
# nobody owns the clipboard: not even a list of its formats can be had
clipboard_empty() { ! xclip -selection clipboard -o -t TARGETS >/dev/null 2>&1; }
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
# the current page on disk (a capture writes it at once)
current_is() { [ "$(cat 'PRO[-1]' 2>/dev/null)" = "$(printf '%s\r\n' "$1")" ]; }
# a page file holding exactly TEXT (one line)
stored() { grep -lx "$(printf '%s\r' "$1")" qe* >/dev/null 2>&1; }
# windows of the program other than the main window that are up (panels, boxes, dialogs)
others() { xdotool search --onlyvisible --class zorvane 2>/dev/null | grep -vx "$main" || true; }
others_count() { others | grep -c . || true; }
has_other() { [ -n "$(others)" ]; }
no_other() { [ -z "$(others)" ]; }

# ---- the watch on, through its panel ----
e2e_watch_on
copy "watch is on"
wait_for 10 current_is "watch is on" || fail "the watch did not come on"

# (wait_for counts in $n, so the rounds count in $round)
# ---- 1. one program copies twice from a timer, no input in between: both become pages, and
# nothing that nobody copied ----
round=0
for delay in 150 1500; do
  round=$((round + 1))
  "$clip_owner" twice "first $round" "$delay" "second $round" >"$tmp/twice$round.out" 2>"$tmp/twice$round.log" &
  owner=$!
  pids+=($owner)
  wait_for 20 grep -qx second "$tmp/twice$round.out" || fail "the owner did not copy twice"
  wait_for 15 current_is "second $round" || fail "the second copy ($delay ms) never became the page: $(cat -A 'PRO[-1]' | head -3)"
  # The first copy is on offer only until the second replaces it: on a loaded machine its
  # owner may not answer in time (and is then left alone until the clipboard changes hands),
  # and a program no longer gives it. What must never happen is the second copy lost.
  stored "first $round" || echo "note: the first copy ($delay ms) was gone before it was read"
  wait_for 10 clipboard_empty || fail "the second copy stayed on the clipboard"
  kill -TERM "$owner"
  wait "$owner" 2>/dev/null || true
done

# ---- 2. a short copy right after a large one was stored stays until it is taken ----
for round in 1 2 3 4 5; do
  {
    printf 'large %s\n' "$round"
    head -c 5000000 < <(yes 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx')
  } >"$tmp/large.txt"
  xclip -selection clipboard -i <"$tmp/large.txt"
  wait_for 60 sh -c '[ "$(stat -c %s "PRO[-1]")" -gt 5000000 ]' || fail "the large copy $round was not taken"
  copy "short $round"
  wait_for 30 current_is "short $round" || fail "the short copy $round was lost: clipboard '$(xclip -selection clipboard -o 2>/dev/null | head -c 40)'"
  wait_for 10 clipboard_empty || fail "the short copy $round stayed on the clipboard"
done
for round in 1 2 3 4; do stored "short $round" || fail "short $round is in no page file"; done

# ---- 4. while the watch's box is up nothing is taken and no second box comes; a clipboard
# manager puts back whatever is emptied ----
coproc MANAGER { exec "$clip_owner" manager "managed" 2>"$tmp/manager.log"; }
pids+=($MANAGER_PID)
read -r -t 10 line <&"${MANAGER[0]}" && [ "$line" = ready ] || fail "the manager did not start"
wait_for 10 current_is "managed" || fail "the manager's copy was not taken"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
# copy all twice: the page is stored and comes back, then its title is in use
xdotool key alt+2
wait_for 10 stored "managed" || fail "copy all did not store the page"
wait_for 10 current_is "managed" || fail "copy all did not bring the page back"
xdotool key alt+2
wait_for 10 has_other || fail "no box for a title in use"
copy "during the box 1"
copy "during the box 2"
# every tick while the box is up: still one box, and the last copy on the clipboard
for i in 1 2 3 4 5 6 7 8 9 10; do
  [ "$(others_count)" -le 1 ] || fail "a second box came while the first was up"
  clipboard_is "during the box 2" || fail "a copy made while the box was up was taken"
  sleep 0.2
done
import -window root "$out/e2e_watch_box.png"
box="$(others | head -1)"
xdotool windowactivate --sync "$box" key Return
wait_for 10 sh -c "! xdotool search --onlyvisible --class zorvane | grep -qx $box" ||
  fail "the box did not close"
# the copy left when it closed is a new copy: refused as well (the title is still in use),
# in a box of its own, and still not taken
wait_for 10 has_other || fail "the copy left on the clipboard was not looked at"
[ "$(others_count)" -le 1 ] || fail "two boxes at once"
box="$(others | head -1)"
xdotool windowactivate --sync "$box" key Return
wait_for 10 no_other || fail "the second box did not close"
if wait_for 3 has_other; then fail "the refused copy was taken again"; fi
clipboard_is "during the box 2" || fail "the refused copy left the clipboard"
kill -TERM "$MANAGER_PID"
wait "$MANAGER_PID" 2>/dev/null || true
current_is "managed" || fail "the page changed"

# ---- 5. Save As: a name copied in another program while the dialog is open is pasted into
# it, and the file gets the page ----
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
# a title of its own, so the page can be stored once the dialog is closed
xdotool key ctrl+Home
xdotool type --delay 20 "Saved page"
xdotool key Return
xdotool key alt+4
dlg=""
_dlg() { dlg="$(xdotool search --onlyvisible --name '^Save As$' 2>/dev/null | head -1)"; [ -n "$dlg" ]; }
wait_for 20 _dlg || fail "no Save As dialog"
copy "$tmp/work/saved-name.txt"
# a few ticks of the watch: the name stays where it is
if wait_for 3 clipboard_empty; then fail "the watch took the copy while the dialog was open"; fi
xdotool windowactivate --sync "$dlg" >/dev/null 2>&1 || true
xdotool key ctrl+a ctrl+v
sleep 0.3
xdotool key Return
wait_for 10 test -s saved-name.txt || fail "the pasted name got no file: $(ls)"
[ "$(cat saved-name.txt)" = "$(printf 'Saved page\r\nmanaged\r\n')" ] || fail "the file holds $(cat -A saved-name.txt)"
# once the dialog is closed the copy is the watch's again
wait_for 10 current_is "$tmp/work/saved-name.txt" || fail "the copy was not taken after the dialog"
stored "Saved page" || fail "the saved page was not stored"

e2e_stop_program
# nothing that nobody copied became a page
for f in qe*; do
  case "$(head -1 "$f" | tr -d '\r')" in
    Start | "watch is on" | first\ * | second\ * | large\ * | short\ * | managed | "Saved page") ;;
    *) fail "page file $f holds a text nobody copied: $(head -c 80 "$f")" ;;
  esac
done
echo "PASS"
