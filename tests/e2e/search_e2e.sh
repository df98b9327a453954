#!/usr/bin/env bash
# Drives the search of the real zorvane under Xvfb: Ctrl+F opens the search panel, a word
# typed in another spelling finds the stored page, Return brings it into the editor with the
# current page stored first; Escape closes the panel. Then, started again with an input method
# (ibus with anthy), a word composed in the query field finds a page. Checks the files left
# after each SIGTERM and keeps screenshots of the results and of the chosen pages.
# Usage: search_e2e.sh ZORVANE OUTPUT_DIR
set -euo pipefail
zorvane="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/ime_lib.sh"
e2e_start_display

sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
# three stored pages and a current page, written as the program writes them
mkdir -p "$tmp/work"
cd "$tmp/work"
M=HYSBLUEXXENENE
sjis "$(printf 'Alpha\r\nnothing to see\r\n')" >qe100
# the word far down a long page: choosing it must scroll there
shopping="$(printf 'Shopping\r\n'; for i in $(seq 1 60); do printf 'item %s\r\n' "$i"; done
  printf 'new ｶﾒﾗ battery\r\neggs\r\n')"
sjis "$shopping" >qe200
zulu="$(printf 'Zulu\r\nthe last page\r\nold かめら case\r\n')"
sjis "$zulu" >qe300
printf '%s\r\n' $M Alpha qe100 $M $M Shopping qe200 $M $M Zulu qe300 $M >PROXX
printf 'Alpha\r\nShopping\r\nZulu\r\n' >PROZZ
printf 'Today\r\nwrite the report\r\n' >'PRO[-1]'
e2e_start_program "$zorvane"
e2e_find_window
sleep 1

panels() { xdotool search --onlyvisible --class zorvane 2>/dev/null | grep -vx "$win" || true; }
has_panel() { [ -n "$(panels)" ]; }
no_panel() { [ -z "$(panels)" ]; }

# ---- Ctrl+F, then Escape closes the panel ----
xdotool key ctrl+f
wait_for 10 has_panel || fail "Ctrl+F did not open the search panel"
panel="$(panels | head -1)"
[ "$(xdotool getactivewindow)" = "$panel" ] || fail "the search panel is not the active window"
xdotool key Escape
wait_for 10 no_panel || fail "Escape did not close the search panel"

# ---- from the menu (access key F): a word in full-width katakana finds the half-width one ----
xdotool windowactivate --sync "$win"
xdotool key alt+f
wait_for 10 has_panel || fail "the menu did not open the search panel"
panel="$(panels | head -1)"
# xdotool maps a character the keyboard lacks to a spare key for a moment: slowly
e2e_type 'カメラ'
sleep 1
import -window root "$out/e2e_search_results.png"
xdotool key Return
wait_for 10 no_panel || fail "choosing a result did not close the panel"
wait_for 10 sh -c '! test -e qe200' || fail "the chosen page was not taken out"
sleep 0.5
import -window root "$out/e2e_search_chosen.png"
# the editor has the keys now, and Ctrl+F still reaches the window
xdotool key ctrl+f
wait_for 10 has_panel || fail "Ctrl+F in the editor did not open the search panel"
xdotool key Escape
wait_for 10 no_panel || fail "Escape did not close the search panel"

# ---- SIGTERM, then the files ----
e2e_stop_program
expected="$(sjis "$shopping")"
[ "$(cat 'PRO[-1]')" = "$expected" ] || fail "PRO[-1]: $(iconv -f CP932 -t UTF-8 <'PRO[-1]')"
[ "$(tr -d '\r' <PROZZ | tr '\n' ' ')" = "Alpha Today Zulu " ] || fail "PROZZ: $(cat PROZZ)"
stored="$(grep -l '^Today' qe* 2>/dev/null || true)"
[ -n "$stored" ] || fail "the current page was not stored first"
[ "$(cat "$stored")" = "$(printf 'Today\r\nwrite the report\r\n')" ] || fail "Today holds $(cat "$stored")"

# ---- again with an input method: "kamera" composed in hiragana, committed, finds both ----
ime_start
e2e_start_program "$zorvane" QT_IM_MODULE=ibus
e2e_find_window
sleep 1
xdotool key ctrl+f
wait_for 10 has_panel || fail "Ctrl+F did not open the search panel with the input method"
wait_for 10 anthy_on || fail "anthy is not the engine for the panel"
sleep 0.5
xdotool type --delay 120 kamera
sleep 0.5
import -window root "$out/e2e_search_composing.png"
xdotool key Return # commits the composition
sleep 1
import -window root "$out/e2e_search_ime_results.png"
# the current page (Shopping) first, then Zulu
xdotool key Down Return
wait_for 10 no_panel || fail "choosing a result did not close the panel"
wait_for 10 sh -c '! test -e qe300' || fail "the page found through the input method was not taken out"
sleep 0.5
import -window root "$out/e2e_search_ime_chosen.png"
e2e_stop_program
[ "$(cat 'PRO[-1]')" = "$(sjis "$zulu")" ] || fail "PRO[-1]: $(iconv -f CP932 -t UTF-8 <'PRO[-1]')"
[ "$(tr -d '\r' <PROZZ | tr '\n' ' ')" = "Alpha Shopping Today " ] || fail "PROZZ: $(cat PROZZ)"
echo "PASS"
