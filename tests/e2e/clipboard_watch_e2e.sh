#!/usr/bin/env bash
# Drives the clipboard watch of the real zorvane under Xvfb: the watch panel from the menu,
# its check box, a click on a title in the main window; then texts copied by other programs (a
# clipboard manager that refills, xclip with Japanese and a character CP932 lacks, a secret,
# an owner that never answers, two quick copies, an image); SIGTERM; checks the page files, the state
# files and the emptied clipboard, and keeps a screenshot of the panel.
# Usage: clipboard_watch_e2e.sh ZORVANE INDEX_LINES CLIP_OWNER OUTPUT_DIR
set -euo pipefail
zorvane="$1"
index_lines="$2"
clip_owner="$3"
out="$4"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"
e2e_start_display
# two stored pages and an empty current page
mkdir -p "$tmp/work"
M=HYSBLUEXXENENE
printf 'Alpha\r\nfirst page\r\n' >"$tmp/work/qe100"
printf 'Bravo\r\nsecond page\r\n' >"$tmp/work/qe200"
printf '%s\r\n' $M Alpha qe100 $M $M Bravo qe200 $M >"$tmp/work/PROXX"
printf 'Alpha\r\nBravo\r\n' >"$tmp/work/PROZZ"
# as on a Wayland desktop with its X server: the program must choose X11 to see the clipboard
e2e_start_program "$zorvane" WAYLAND_DISPLAY=wayland-zorvane-e2e XDG_SESSION_TYPE=wayland
e2e_find_window
sleep 1

sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
copy() { printf '%s' "$1" | xclip -selection clipboard -i; }
# nobody owns the clipboard: not even a list of its formats can be had
clipboard_empty() { ! xclip -selection clipboard -o -t TARGETS >/dev/null 2>&1; }
qe_count() { ls qe* 2>/dev/null | wc -l; }
# page files of the pages stored in this run (Bravo's qe200 stays throughout)
qe_count_is() { [ "$(qe_count)" -eq $(($1 + 1)) ]; }
# other windows of the program that are up (the pop-up panel's host)
panels() { xdotool search --onlyvisible --class zorvane 2>/dev/null | grep -vx "$win" || true; }
has_panel() { [ -n "$(panels)" ]; }

# ---- the watch panel from the menu (access key "-"), at the window's top-left ----
xdotool key alt+minus
wait_for 10 has_panel || fail "the watch panel did not pop up"
panel="$(panels | head -1)"
eval "$(xdotool getwindowgeometry --shell "$panel" | sed 's/^/P/')"
echo "panel ${PWIDTH}x${PHEIGHT} at $PX,$PY"
[ "$(xdotool getactivewindow)" = "$panel" ] || fail "the panel is not the active window"
sleep 0.5
import -window root "$out/e2e_watch_panel.png"
# the check box "する" sits at 32,24 of a 177-pixel-wide panel
xdotool mousemove --window "$panel" $((40 * PWIDTH / 177)) $((40 * PWIDTH / 177)) click 1
sleep 0.3
import -window root "$out/e2e_watch_checked.png"
# a click on the title Alpha closes the panel, and the click itself chooses Alpha: the title
# list, 97 of the window's 377 pixels at 120 pixels per inch, has 15-pixel rows
eval "$(xdotool getwindowgeometry --shell "$win")"
list_top=$((HEIGHT - (97 * WIDTH + 300) / 601))
xdotool mousemove --window "$win" 60 $((list_top + 2 + (15 * WIDTH / 601) / 2)) click 1
wait_for 10 sh -c "! xdotool search --onlyvisible --class zorvane | grep -qx $panel" ||
  fail "the panel stayed up after a click into the main window"
wait_for 10 sh -c '! test -e qe100' || fail "the click did not reach the title list"

# ---- a clipboard manager puts every emptied text back: taken once, not again and again ----
coproc MANAGER { exec "$clip_owner" manager "メモ" 2>$tmp/manager.log; }
pids+=($MANAGER_PID)
read -r -t 10 line <&"${MANAGER[0]}" && [ "$line" = ready ] || fail "the manager did not start"
read -r -t 10 line <&"${MANAGER[0]}" && [ "$line" = refill ] || fail "the watch never emptied the clipboard"
if read -r -t 4 line <&"${MANAGER[0]}"; then fail "the watch emptied the refilled clipboard again"; fi
kill -TERM "$MANAGER_PID"
wait "$MANAGER_PID" 2>/dev/null || true
qe_count_is 1 || fail "the refill was stored, or Alpha was not: $(ls)"

# ---- texts copied with xclip: each one stores the page before it ----
copy "$(printf '日本語のページ\n二行目')"
wait_for 10 qe_count_is 2 || fail "the Japanese copy stored nothing"
wait_for 10 clipboard_empty || fail "the clipboard was not emptied"
copy "絵文字😀です"
wait_for 10 qe_count_is 3 || fail "the second copy stored nothing"

# ---- a secret is neither taken nor emptied ----
coproc SECRET { exec "$clip_owner" secret "秘密のパスワード"; }
pids+=($SECRET_PID)
read -r -t 10 line <&"${SECRET[0]}" && [ "$line" = ready ] || fail "the secret owner did not start"
sleep 3
[ "$(xclip -selection clipboard -o 2>/dev/null)" = "秘密のパスワード" ] || fail "the secret was emptied"
qe_count_is 3 || fail "the secret was stored"
kill -TERM "$SECRET_PID"
wait "$SECRET_PID" 2>/dev/null || true

# ---- an owner that never answers costs one short wait, then the watch goes on: a copy
# right after it is taken at once, where a wait of Qt's own would hold the program 5 s ----
coproc STALL { exec "$clip_owner" stall "止まった"; }
pids+=($STALL_PID)
read -r -t 10 line <&"${STALL[0]}" && [ "$line" = ready ] || fail "the stalling owner did not start"
sleep 1.5
kill -TERM "$STALL_PID"
wait "$STALL_PID" 2>/dev/null || true
start=$(date +%s%N)
copy "after the stall"
wait_for 10 qe_count_is 4 || fail "the watch did not take a copy after an owner that never answered"
taken=$((($(date +%s%N) - start) / 1000000))
echo "copy taken $taken ms after the stalling owner left"
[ "$taken" -lt 2500 ] || fail "the owner that never answered held the program up"

# ---- two copies within one interval both become pages ----
copy "quick one"
sleep 0.3
copy "quick two"
wait_for 10 qe_count_is 6 || fail "two quick copies gave $(qe_count) page files, not 7"
sleep 0.3
import -window root "$out/e2e_watch_pages.png"

# ---- an image only: emptied, and nothing else happens ----
printf '\x89PNG\r\n\x1a\n' | xclip -selection clipboard -t image/png -i
sleep 0.2
wait_for 10 clipboard_empty || fail "the image was not emptied"
sleep 1
qe_count_is 6 || fail "the image stored a page"
wait_for 10 clipboard_empty || fail "the clipboard was not emptied at the end"

# ---- SIGTERM, then every file it left ----
e2e_stop_program
clipboard_empty || fail "the clipboard is not empty"

echo "--- files"
ls -la
[ "$(cat 'PRO[-1]')" = "$(printf 'quick two\r\n')" ] || fail "PRO[-1]: $(cat -A 'PRO[-1]')"
declare -A page=(
  [Alpha]="$(printf 'Alpha\r\nfirst page\r\n')"
  [Bravo]="$(printf 'Bravo\r\nsecond page\r\n')"
  ["$(sjis メモ)"]="$(sjis "$(printf 'メモ\r\n')")"
  ["$(sjis 日本語のページ)"]="$(sjis "$(printf '日本語のページ\r\n二行目\r\n')")"
  ["$(sjis 絵文字)&#128512;$(sjis です)"]="$(sjis 絵文字)&#128512;$(sjis "$(printf 'です\r\n')")"
  ["after the stall"]="$(printf 'after the stall\r\n')"
  ["quick one"]="$(printf 'quick one\r\n')"
)
"$index_lines" PROXX >index.txt || fail "PROXX unreadable"
[ "$(head -1 index.txt)" = rich ] || fail "PROXX is not rich text"
mapfile -t L < <(tail -n +2 index.txt)
[ ${#L[@]} -eq 22 ] || fail "PROXX has ${#L[@]} lines, not 22"
mapfile -t T < <(tr -d '\r' <PROZZ)
[ ${#T[@]} -eq 7 ] || fail "PROZZ has ${#T[@]} titles, not 7"
for t in "${T[@]}"; do
  [ -n "${page[$t]+x}" ] || fail "unexpected title $(printf '%s' "$t" | iconv -f CP932 -t UTF-8)"
  for ((i = 0; i < ${#L[@]}; i++)); do [ "${L[$i]}" = "$t" ] && break; done
  f="${L[$((i + 1))]}"
  [[ "$f" =~ ^qe-?[0-9]+$ ]] || fail "the record of a title names '$f'"
  [ "$(cat "$f")" = "${page[$t]}" ] || fail "page file $f holds $(iconv -f CP932 -t UTF-8 <"$f")"
done
qe_count_is 6 || fail "$(qe_count) page files instead of 7"
echo "PASS"
