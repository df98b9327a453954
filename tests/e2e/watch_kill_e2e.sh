#!/usr/bin/env bash
# The real zorvane under Xvfb with the clipboard watch on, killed with SIGKILL between
# captures and during one: each start after a kill finds every copied text, exactly once when
# the kill fell between captures, and leaves no temporary file of a write the kill cut short.
# Usage: watch_kill_e2e.sh ZORVANE INDEX_LINES
set -euo pipefail
zorvane="$1"
index_lines="$2"

source "$(dirname "$0")/e2e_lib.sh"
e2e_start_display
mkdir -p "$tmp/bin" "$tmp/work"
cp "$zorvane" "$tmp/bin/zorvane"
cd "$tmp/work"

copy() { printf '%s' "$1" | xclip -selection clipboard -i; }
current_is() { [ "$(cat 'PRO[-1]' 2>/dev/null)" = "$(printf '%s\r\n' "$1")" ]; }
panels() { xdotool search --onlyvisible --class zorvane 2>/dev/null | grep -vx "$win" || true; }
has_panel() { [ -n "$(panels)" ]; }
# regular files named like the temporary file of a state or page file being written
stale_temps() {
  find . -maxdepth 1 -type f -printf '%f\n' |
    grep -E '^(PRO\[-1\]|PROXX|PROZZ|qe-?[0-9]{1,10})\.tmp[A-Za-z0-9]{6}$' || true
}

# start: the program, its window, and the watch switched on in its panel
start() {
  "$tmp/bin/zorvane" >>"$tmp/zorvane.log" 2>&1 &
  zpid=$!
  pids+=("$zpid")
  e2e_find_window
  # a kill between writing a state or page file and renaming it leaves its temporary file;
  # the start removes them before it reads anything
  [ -z "$(stale_temps)" ] || fail "temporary files outlived the start: $(stale_temps | tr '\n' ' ')"
  sleep 0.5
  xdotool key alt+minus
  wait_for 10 has_panel || fail "the watch panel did not pop up"
  local panel
  panel="$(panels | head -1)"
  eval "$(xdotool getwindowgeometry --shell "$panel" | sed 's/^/P/')"
  # the check box "する" sits at 32,24 of a 177-pixel-wide panel
  xdotool mousemove --window "$panel" $((40 * PWIDTH / 177)) $((40 * PWIDTH / 177)) click 1
  sleep 0.3
}

# capture TEXT: copies it and waits until it is the current page on disk
capture() {
  copy "$1"
  wait_for 10 current_is "$1" || fail "the copy '$1' did not become the current page on disk"
}

kill_now() {
  kill -KILL "$zpid"
  wait "$zpid" 2>/dev/null || true
}

# The first line of every page a start finds: the current page, then each listed title's
# page through its index record.
reachable() {
  local first
  first="$(head -1 'PRO[-1]' 2>/dev/null | tr -d '\r')" || true
  [ -n "$first" ] && echo "$first"
  [ -e PROZZ ] || return 0
  "$index_lines" PROXX >index.txt || fail "PROXX unreadable"
  mapfile -t L < <(tail -n +2 index.txt)
  local t i f
  while IFS= read -r t; do
    for ((i = 1; i < ${#L[@]}; i++)); do
      [ "${L[$((i - 1))]}" = HYSBLUEXXENENE ] && [ "${L[$i]}" = "$t" ] && break
    done
    f="${L[$((i + 1))]:-}"
    [[ "$f" =~ ^qe-?[0-9]+$ ]] && [ -f "$f" ] && head -1 "$f" | tr -d '\r'
  done < <(tr -d '\r' <PROZZ)
}

# ---- killed between captures: every text exactly once ----
start
for n in 1 2 3 4; do capture "page $n"; done
kill_now
got="$(reachable | sort | tr '\n' ,)"
[ "$got" = "page 1,page 2,page 3,page 4," ] || fail "after a kill between captures: $got"

# ---- killed during captures, at a different moment each time: nothing lost. A text the
# kill came before it was stored stays on the clipboard, so the next start's watch takes it;
# one that a start found must be found ever after ----
want="$(printf 'page %s\n' 1 2 3 4)"
pending=""
for delay in 0 0.05 0.1 0.2 0.4; do
  start
  # a copy the kill came before is still on the clipboard: the watch takes it at once, before
  # another copy replaces it; one the kill came after it was stored is not stored twice
  if [ -n "$pending" ]; then
    wait_for 10 current_is "${pending%$'\n'}" || fail "the copy left on the clipboard '${pending%$'\n'}' was not taken"
  fi
  capture "before $delay"
  want="$want"$'\n'"before $delay"
  copy "during $delay"
  sleep "$delay"
  kill_now
  got="$(reachable | sort)"
  echo "killed ${delay}s into a capture: $(echo "$got" | tr '\n' ,)"
  while IFS= read -r p; do
    n="$(grep -cxF "$p" <<<"$got" || true)"
    [ "$n" -ge 1 ] || fail "lost '$p' after a kill ${delay}s into a capture"
    [ "$n" -le 2 ] || fail "'$p' found $n times"
  done <<<"$want"
  while IFS= read -r p; do
    grep -qxF "$p" <<<"$want" || [ "$p" = "during $delay" ] || grep -qxF "$p" <<<"$pending" ||
      fail "a page that never was: '$p'"
  done <<<"$got"
  still=""
  while IFS= read -r p; do
    [ -n "$p" ] || continue
    if grep -qxF "$p" <<<"$got"; then
      want="$want"$'\n'"$p"
    elif [ "$p" != "during $delay" ]; then
      fail "'$p' was neither stored nor left on the clipboard for this start"
    else
      still="$still$p"$'\n'
    fi
  done <<<"during $delay"$'\n'"$pending"
  pending="$still"
done

# ---- what a kill in the middle of a write leaves: the temporary files go at the next start;
# a page file no title names yet, and a link or a directory of a temporary file's name, stay ----
printf 'orphan\r\n' >qe77
printf 'half' >'PROXX.tmpAbC123'
printf 'half' >'qe77.tmpZZZZZZ'
printf 'theirs' >"$tmp/outside"
ln -s "$tmp/outside" 'PROZZ.tmpLINK01'
mkdir 'PRO[-1].tmpDIR000'
start
[ "$(cat qe77)" = "$(printf 'orphan\r\n')" ] || fail "the orphaned page file was not kept"
[ -L 'PROZZ.tmpLINK01' ] && [ "$(cat "$tmp/outside")" = theirs ] || fail "a link was removed"
[ -d 'PRO[-1].tmpDIR000' ] || fail "a directory was removed"
kill_now
echo "PASS"
