#!/usr/bin/env bash
# Two real zorvanes in one directory: the second says Zorvane already runs there, exits and
# leaves every file as it was; once the first is killed, a new start runs again. First with
# the offscreen platform (the word on standard error), then under Xvfb (a box to close).
# Usage: two_instances_e2e.sh ZORVANE
set -euo pipefail
zorvane="$1"

source "$(dirname "$0")/e2e_lib.sh"

export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$tmp/runtime-offscreen"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$tmp/bin" "$tmp/work"
cp "$zorvane" "$tmp/bin/zorvane"
cd "$tmp/work"
printf 'first page\r\n' >'PRO[-1]'
printf 'Memo\r\n' >PROZZ
printf 'HYSBLUEXXENENE\r\nMemo\r\nqe5\r\nHYSBLUEXXENENE\r\n' >PROXX
printf 'Memo\r\ncall\r\n' >qe5

# whether some process holds PROLOCK, read from the kernel's lock table: trying the lock
# ourselves would hold it for a moment, and a zorvane starting in that moment would be refused
locked() {
  [ -e PROLOCK ] || return 1
  awk -v ino=":$(stat -c %i PROLOCK)$" '$2 == "FLOCK" && $6 ~ ino { found = 1 } END { exit !found }' /proc/locks
}
snapshot() { (cd "$tmp" && find work bin -type f -printf '%p %s %T@\n' | sort && md5sum work/* bin/*); }

"$tmp/bin/zorvane" >"$tmp/first.log" 2>&1 &
first=$!
pids+=("$first")
wait_for 20 locked || fail "the first zorvane never took the lock"
sleep 1 # let its start settle before the files are noted
before="$(snapshot)"

set +e
timeout 20 "$tmp/bin/zorvane" >"$tmp/second.out" 2>"$tmp/second.log"
code=$?
set -e
[ "$code" -eq 1 ] || fail "the second zorvane exited with $code, not 1"
grep -q 'Zorvane はこのディレクトリですでに起動しています' "$tmp/second.log" ||
  fail "the second zorvane did not say that Zorvane already runs here"
[ "$(snapshot)" = "$before" ] || fail "the second zorvane changed files: $(diff <(echo "$before") <(snapshot))"
kill -0 "$first" || fail "the first zorvane is gone"

# a killed holder's lock goes with it
kill -KILL "$first"
wait "$first" 2>/dev/null || true
"$tmp/bin/zorvane" >"$tmp/third.log" 2>&1 &
third=$!
pids+=("$third")
wait_for 20 locked || fail "a start after the kill did not take the lock"
kill -0 "$third" || fail "a start after the kill ended"
kill -TERM "$third"
wait_for 20 sh -c "! kill -0 $third 2>/dev/null" || fail "zorvane still runs after SIGTERM"
grep -q 'first page' 'PRO[-1]' || fail "the current page was lost"

# ---- with a display: the second one's box, and it leaves once the box is closed ----
e2e_start_display
"$tmp/bin/zorvane" >"$tmp/first.log" 2>&1 &
first=$!
pids+=("$first")
e2e_find_window
main_win="$win"
before="$(snapshot)"
"$tmp/bin/zorvane" >"$tmp/second.out" 2>"$tmp/second.log" &
second=$!
pids+=("$second")
box() { xdotool search --onlyvisible --class zorvane 2>/dev/null | grep -vx "$main_win"; }
wait_for 20 box >/dev/null || fail "the second zorvane showed no box"
kill -0 "$second" || fail "the second zorvane left before its box was closed"
xdotool windowactivate --sync "$(box | head -1)" key Return
wait_for 10 sh -c "! kill -0 $second 2>/dev/null" || fail "the second zorvane stayed after OK"
set +e
wait "$second"
code=$?
set -e
[ "$code" -eq 1 ] || fail "the second zorvane exited with $code after its box"
[ "$(snapshot)" = "$before" ] || fail "the second zorvane changed files"
echo "two instances: ok"
