#!/usr/bin/env bash
# The clipboard watch of the real zorvane under Xvfb on a full disk (a 256 KB tmpfs as its
# directory): a copy whose capture cannot be stored changes neither the title list nor the
# index, stays on the clipboard and is not taken again; once there is room, copies and New
# work. Runs in a mount namespace of its own (as an unprivileged user through a user
# namespace), so the tmpfs goes with it; where neither is allowed the test is skipped (77).
# Usage: watch_disk_full_e2e.sh ZORVANE
set -euo pipefail
zorvane="$1"

if [ -z "${ZORVANE_E2E_MOUNT_NS:-}" ]; then
  if ZORVANE_E2E_MOUNT_NS=1 unshare -rm true 2>/dev/null; then
    ZORVANE_E2E_MOUNT_NS=1 exec unshare -rm bash "$0" "$@"
  fi
  echo "SKIP: no mount namespace to be had here"
  exit 77
fi

source "$(dirname "$0")/e2e_lib.sh"
e2e_start_display
mkdir -p "$tmp/work"
mount -t tmpfs -o size=256k tmpfs "$tmp/work" || fail "no tmpfs"
# the programs end first, then the tmpfs goes, then the rest
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
      wait 2>/dev/null || true
      cd /
      umount "$tmp/work" 2>/dev/null || true
      cleanup' EXIT
printf 'Notes\r\nbody\r\n' >"$tmp/work/PRO[-1]"
e2e_start_program "$zorvane"
e2e_find_window
main="$win"

copy() { printf '%s' "$1" | xclip -selection clipboard -i; }
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
current_first_line_is() { [ "$(head -1 'PRO[-1]' 2>/dev/null)" = "$(printf '%s\r' "$1")" ]; }
current_is() { [ "$(cat 'PRO[-1]' 2>/dev/null)" = "$(printf '%s\r\n' "$1")" ]; }
others() { xdotool search --onlyvisible --class zorvane 2>/dev/null | grep -vx "$main" || true; }
has_other() { [ -n "$(others)" ]; }
no_other() { [ -z "$(others)" ]; }
titles() { tr -d '\r' <PROZZ 2>/dev/null; }

# ---- the watch on ----
e2e_watch_on

# ---- a 150 KB copy fits once, as the current page ----
{
  printf 'Large\n'
  head -c 150000 < <(yes 'yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy')
} >"$tmp/large.txt"
xclip -selection clipboard -i <"$tmp/large.txt"
wait_for 30 current_first_line_is Large || fail "the large copy was not taken"
[ "$(titles)" = Notes ] || fail "titles: $(titles)"
index_before="$(cat PROXX)"

# ---- the next copy would store the large page a second time: no room ----
copy "small copy"
wait_for 20 has_other || fail "no error box"
sleep 0.3
import -window root "$tmp/box.png"
box="$(others | head -1)"
clipboard_is "small copy" || fail "the copy that could not be stored left the clipboard"
xdotool windowactivate --sync "$box" key Return
wait_for 10 no_other || fail "the error box did not close"
# a few ticks: the copy is not taken again (no second error), and nothing changed
if wait_for 3 has_other; then fail "the copy that could not be stored was taken again"; fi
clipboard_is "small copy" || fail "the copy left the clipboard later"
current_first_line_is Large || fail "the current page changed"
[ "$(titles)" = Notes ] || fail "a title was listed for a page stored nowhere: $(titles)"
[ "$(cat PROXX)" = "$index_before" ] || fail "the index changed"
ls qe* 2>/dev/null | while read -r f; do
  [ "$(head -1 "$f")" != "$(printf 'Large\r')" ] || fail "a page file of the large page is left"
done

# ---- room again: the next copy stores the page, New works ----
mount -o remount,size=4m "$tmp/work" || fail "the tmpfs could not grow"
copy "after"
wait_for 20 current_is "after" || fail "no capture after space came back"
no_other || fail "a box after space came back"
titles | grep -qx Large || fail "Large not listed: $(titles)"
grep -lx "$(printf 'Large\r')" qe* >/dev/null || fail "no page file of Large"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key alt+1
wait_for 10 sh -c 'tr -d "\r" <PROZZ | grep -qx after' || fail "New did not store the page"
no_other || fail "New was refused"

e2e_stop_program
echo "PASS"
