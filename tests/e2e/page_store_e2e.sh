#!/usr/bin/env bash
# Drives the real zorvane under Xvfb: a title chosen with the arrow keys, another with the
# mouse, New from the menu, then SIGTERM; checks every file left behind and keeps a screenshot.
# Usage: page_store_e2e.sh ZORVANE INDEX_LINES OUTPUT_DIR
set -euo pipefail
zorvane="$1"
index_lines="$2"
out="$3"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"

# ---- a display of our own, with a window manager ----
e2e_start_display

# ---- the program beside its own settings file, in a directory of prepared state ----
mkdir "$tmp/bin" "$tmp/work"
cp "$zorvane" "$tmp/bin/zorvane"
cd "$tmp/work"
M=HYSBLUEXXENENE
printf 'Alpha\r\nfirst page\r\n' >qe100
printf 'Bravo\r\nsecond page\r\n' >qe200
printf 'Charlie\r\nthird page\r\n' >qe300
printf '%s\r\n' $M Alpha qe100 $M $M Bravo qe200 $M $M hyshyshysxxx hyshyshysxxx $M \
  $M Charlie qe300 $M >PROXX
printf 'Charlie\r\nAlpha\r\nBravo\r\n' >PROZZ
printf 'Current\r\nbeing edited\r\n' >'PRO[-1]'

build_ini="$(dirname "$zorvane")/velk.ini"
build_ini_before="$(stat -c '%Y %s' "$build_ini" 2>/dev/null || echo none)"
"$tmp/bin/zorvane" >"$tmp/zorvane.log" 2>&1 &
zpid=$!
pids+=($zpid)

e2e_find_window
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
# The window is laid out for 120 pixels per inch (601 wide there); the title list fills the
# bottom 97 of those pixels with 15-pixel rows.
scale_num=$WIDTH
scale_den=601
px() { echo $((($1 * scale_num + scale_den / 2) / scale_den)); }
list_h=$(px 97)
row_h=$(px 15)
list_top=$((HEIGHT - list_h))
row_y() { echo $((list_top + 2 + $1 * row_h + row_h / 2)); }
menu_h=$((HEIGHT - $(px 377)))
echo "window ${WIDTH}x${HEIGHT}, menu bar $menu_h, rows of $row_h from $list_top"

page_is() { [ "$(cat 'PRO[-1]' 2>/dev/null)" = "$(printf "$1")" ]; }
qe_count() { ls qe* 2>/dev/null | wc -l; }

# 1. the title list has the keyboard focus from the start and nothing is selected, so Down
# chooses the first row (Alpha); the current page is stored first
xdotool key Down
wait_for 10 page_is 'Alpha\r\nfirst page\r\n' || fail "Down did not bring Alpha"
wait_for 10 sh -c '[ ! -e qe100 ]' || fail "Alpha's page file is still there"

# 2. the switch gave the editor the focus; Bravo, now the first row, with the mouse
xdotool mousemove --window "$win" 60 "$(row_y 0)" click 1
wait_for 10 page_is 'Bravo\r\nsecond page\r\n' || fail "Bravo did not become the current page"
wait_for 10 sh -c '[ ! -e qe200 ]' || fail "Bravo's page file is still there"

# 3. New from the menu (its first item, in the first of the menu bar's rows) stores Bravo and
# leaves an empty page
before=$(qe_count)
xdotool mousemove --window "$win" 30 "$(px 10)" click 1
wait_for 10 sh -c "[ \$(ls qe* | wc -l) -gt $before ]" || fail "New stored nothing"
sleep 0.5
import -window root "$out/e2e_page_store.png"

# 4. SIGTERM closes the window as its close button does
e2e_stop_program

# ---- every file it left ----
echo "--- files"
ls -la
[ "$(cat PROZZ)" = "$(printf 'Alpha\r\nBravo\r\nCharlie\r\nCurrent\r\n')" ] || fail "PROZZ: $(cat -A PROZZ)"
[ ! -s 'PRO[-1]' ] && [ -e 'PRO[-1]' ] || fail "PRO[-1] should be empty: $(cat -A 'PRO[-1]')"
"$index_lines" PROXX >index.txt || fail "PROXX unreadable"
echo "--- PROXX"
cat index.txt
[ "$(head -1 index.txt)" = rich ] || fail "PROXX is not rich text"
mapfile -t L < <(tail -n +2 index.txt)
[ ${#L[@]} -eq 13 ] || fail "PROXX has ${#L[@]} lines, not 13"
expect_titles=(Alpha Bravo Charlie Current)
expect_pages=('Alpha\r\nfirst page\r\n' 'Bravo\r\nsecond page\r\n' 'Charlie\r\nthird page\r\n'
  'Current\r\nbeing edited\r\n')
for k in 0 1 2 3; do
  [ "${L[$((3 * k))]}" = $M ] || fail "no marker before record $k"
  [ "${L[$((3 * k + 1))]}" = "${expect_titles[$k]}" ] || fail "record $k is ${L[$((3 * k + 1))]}"
  f="${L[$((3 * k + 2))]}"
  [[ "$f" =~ ^qe-?[0-9]+$ ]] || fail "record $k names '$f'"
  [ "$(cat "$f")" = "$(printf "${expect_pages[$k]}")" ] || fail "page file $f holds $(cat -A "$f")"
done
[ "${L[12]}" = $M ] || fail "no closing marker"
[ "$(qe_count)" -eq 4 ] || fail "$(qe_count) page files instead of 4"
[ "${L[8]}" = qe300 ] || fail "Charlie's untouched page file should stay qe300"
if ls | grep -q tmp; then fail "a temporary file was left: $(ls)"; fi

echo "--- velk.ini"
ini="$tmp/bin/velk.ini"
[ -f "$ini" ] || fail "no velk.ini beside the executable"
tr -d '\r' <"$ini" >velk.txt  # lines end in CR LF
ini=velk.txt
cat "$ini"
for key in BOOL2=1 BOOL3=0 BOOL4=0 MOJISUU=63 belarofont.Name=FixedSys; do
  grep -qx "$key" "$ini" || fail "velk.ini lacks $key"
done
for section in BOOL MOJI belaro velk; do grep -qx "\[$section\]" "$ini" || fail "no [$section]"; done
for end in Name Size Style Color; do
  grep -q "^belarofont\.$end=" "$ini" && grep -q "^belarofont2\.$end=" "$ini" || fail "font key $end"
done
for end in Flags Show MaxX MaxY X Y XSize YSize; do
  grep -q "^velkfirm\.$end=" "$ini" || fail "placement key $end"
done
# the program ran from its copy: nothing went beside the build's executable
[ "$(stat -c '%Y %s' "$build_ini" 2>/dev/null || echo none)" = "$build_ini_before" ] ||
  fail "a velk.ini was written beside the build's zorvane"
echo "PASS"
