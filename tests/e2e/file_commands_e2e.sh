#!/usr/bin/env bash
# Drives the real zorvane under Xvfb: a file opened through the open dialog (path typed,
# Return), the page printed to a PDF file through the print dialog (its text read back with
# pdftotext, Japanese included, its first sheet kept as a picture), three files dropped on
# the window, then one whose name is not UTF-8; an HTML page opened and its tags stripped from
# the menu; then SIGTERM and the files left behind checked.
# Usage: file_commands_e2e.sh ZORVANE DRAG_FILES OUTPUT_DIR
set -euo pipefail
zorvane="$1"
drag_files="$2"
out="$3"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"
command -v pdftotext >/dev/null || fail "pdftotext (poppler-utils) is missing: run tools/setup.sh"

e2e_start_display

mkdir "$tmp/bin" "$tmp/work"
cp "$zorvane" "$tmp/bin/zorvane"
cd "$tmp/work"
# the print dialog offers a PDF file in the current directory when it lies under $HOME
export HOME="$tmp/work"
# no print server: the dialog's printer is the PDF file even where printers are installed
export CUPS_SERVER="$tmp/no-cups-here"

# The page to open: CP932 text ("日本語のページ" and "あいう"), a TAB, and a line too wide
# for one printed line.
long="$(printf 'w%.0s' {1..30})$(printf '\x82\xa0%.0s' {1..60})END"
printf 'Hello\r\n\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x79\x81\x5b\x83\x57\r\nA\tB\r\n%s\r\n\x82\xa0\x82\xa2\x82\xa4\r\n' \
  "$long" >page.txt
printf 'One\r\n' >one.txt
printf 'Two\r\n' >two.txt
printf 'Three \x82\xa0\r\n' >three.txt
# a name in CP932 bytes, which are not UTF-8
cp932name="$(printf '\x93\xfa\x96\x7b.txt')"
printf 'Named in CP932\r\n' >"$cp932name"
printf '<p>Hello</p>\r\n<b>\x82\xa0</b> x\r\n' >page.htm

"$tmp/bin/zorvane" >"$tmp/zorvane.log" 2>&1 &
zpid=$!
pids+=($zpid)
e2e_find_window
main="$win"

# waits for a visible window titled $1 and activates it
dialog() {
  dlg=""
  _dlg() { dlg="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)"; [ -n "$dlg" ]; }
  wait_for 20 _dlg "$1" || fail "no $1 dialog"
  xdotool windowactivate --sync "$dlg" >/dev/null 2>&1 || true
  sleep 0.5
}

# ---- 1. open (menu access key 5): type the path into the dialog, Return ----
xdotool key alt+5
dialog Open
xdotool type --delay 15 "$tmp/work/page.txt"
xdotool key Return
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Open\$' >/dev/null 2>&1" ||
  fail "the open dialog stayed"
sleep 0.5
import -window root "$out/e2e_file_open.png"

# ---- 2. print (access key 6) to the PDF file the dialog offers ----
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key alt+6
dialog Print
xdotool key Return
wait_for 20 test -s print.pdf || fail "no print.pdf"
wait_for 10 sh -c 'pdftotext print.pdf - >/dev/null 2>&1' || fail "print.pdf is not readable"
pdftotext -layout print.pdf printed.txt
echo "--- printed"
cat printed.txt
grep -q '^Hello' printed.txt || fail "Hello not printed"
grep -q '日本語のページ' printed.txt || fail "the Japanese line is not printed"
grep -q 'あいう' printed.txt || fail "あいう not printed"
grep -q '^A  *B' printed.txt || fail "the TAB line is not printed"
# the wide line goes on at the next printed line, its characters whole
wlines=$(grep -c 'あ' printed.txt)
[ "$wlines" -ge 3 ] || fail "the wide line was not continued ($wlines lines with あ)"
grep -q 'END' printed.txt || fail "the end of the wide line is missing"
pdftoppm -r 60 -png -f 1 -l 1 print.pdf "$out/e2e_print_sheet"

# drag_and_drop FILE...: drags the files from a drag source window onto the editor; the
# button is let go once the window says it takes the drop
drag_and_drop() {
  : >"$tmp/drag.log"
  "$drag_files" "$@" >"$tmp/drag.log" 2>&1 &
  local dpid=$!
  pids+=($dpid)
  src=""
  _src() { src="$(xdotool search --onlyvisible --name '^drag source$' 2>/dev/null | head -1)"; [ -n "$src" ]; }
  wait_for 20 _src || fail "no drag source window"
  xdotool mousemove --window "$src" 60 40 mousedown 1
  step=0
  _over() {
    step=$((step + 1))
    xdotool mousemove --window "$main" $((200 + step % 40)) 150
    grep -q 'drag action: 1' "$tmp/drag.log"
  }
  wait_for 20 _over || fail "the window never offered to take the drop: $(cat "$tmp/drag.log")"
  xdotool mouseup 1
  wait_for 10 grep -q 'drag done' "$tmp/drag.log" || fail "the drag did not end"
  grep -q 'drag done: 1' "$tmp/drag.log" || fail "the window did not take the drop: $(cat "$tmp/drag.log")"
  kill "$dpid" 2>/dev/null || true
}

# ---- 3. drop three files: the current page (titled Hello) is stored, the last file opened ----
drag_and_drop "$tmp/work/one.txt" "$tmp/work/two.txt" "$tmp/work/three.txt"
# a store syncs its files, which can take long on a busy disk
wait_for 60 grep -q '^Hello' PROZZ || fail "the drop stored no page: $(cat -A PROZZ 2>&1)"
import -window root "$out/e2e_file_drop.png"

# ---- 4. a dropped name that is not UTF-8 opens the very file ----
drag_and_drop "$tmp/work/$cp932name"
wait_for 60 grep -q "^$(printf 'Three \x82\xa0')" PROZZ ||
  fail "the second drop stored no page: $(cat -A PROZZ)"

# ---- 5. open an HTML page, strip its tags from the menu bar by keyboard (no access key) ----
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key alt+5
dialog Open
xdotool type --delay 15 "$tmp/work/page.htm"
xdotool key Return
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Open\$' >/dev/null 2>&1" ||
  fail "the open dialog stayed"
sleep 0.5
# the stripping is the item before the search, the last one: F10 puts the keyboard on the
# menu bar, End goes to the last item
xdotool key F10 End Left Return
sleep 1
import -window root "$out/e2e_html_strip.png"

# ---- the search panel stays open while the signal comes: the program still ends ----
xdotool key ctrl+f
panel_open() { xdotool search --onlyvisible --class zorvane 2>/dev/null | grep -qvx "$main"; }
wait_for 10 panel_open ||
  fail "Ctrl+F opened no panel"

# ---- SIGTERM with the panel open; the files left behind ----
e2e_stop_program
[ "$(cat 'PRO[-1]')" = "$(printf 'Hello\r\n\x82\xa0\r\n\r\n')" ] ||
  fail "the current page is not the stripped HTML page: $(cat -A 'PRO[-1]')"
grep -q '^Named in CP932' PROZZ || fail "the CP932-named file was not opened: $(cat -A PROZZ)"
grep -q '^Hello' PROZZ || fail "Hello was not stored: $(cat -A PROZZ)"
grep -q "^$(printf 'Three \x82\xa0')" PROZZ || fail "three.txt was not stored: $(cat -A PROZZ)"
stored=""
for f in qe*; do cmp -s "$f" page.txt && stored="$f"; done
[ -n "$stored" ] || fail "no page file holds the opened page"
echo PASS
