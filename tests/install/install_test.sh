#!/usr/bin/env bash
# Installs Zorvane into a temporary prefix with a space in its name, leaving the build tree
# as it was, and checks it as a desktop program: the desktop entry validates, the Debian
# package holds the same files, and the installed program, started from the desktop entry as
# the desktop starts it, by a user who cannot write the install, keeps its settings in the
# user's configuration directory and its pages in the user's data directory, readable by that
# user alone. Run by root, it also has a second user plant links in a shared sticky directory
# where the first one runs Zorvane: the files they point to are left alone.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
tmp="$(mktemp -d /tmp/zorvane-install.XXXXXX)"
zpid=""
cleanup() {
  [ -n "$zpid" ] && kill "$zpid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$tmp/zorvane.log" ] && tail -20 "$tmp/zorvane.log" >&2
  exit 1
}
chmod 755 "$tmp"
# a prefix with a space: the desktop entry must quote the path of the launcher
prefix="$tmp/My Apps"

# installing writes nothing into the build tree (CMake's own install manifest aside)
touch "$tmp/before-install"
sleep 1
cmake --install "$build" --prefix "$prefix" >/dev/null
written="$(find "$build" -newer "$tmp/before-install" -path "$build/desktop/*")"
[ -z "$written" ] || fail "installing wrote into the build tree: $written"
for f in bin/zorvane libexec/zorvane/zorvane-launch share/applications/zorvane.desktop \
  share/icons/hicolor/scalable/apps/zorvane.svg; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
desktop="$prefix/share/applications/zorvane.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qxF "Exec=\"$prefix/libexec/zorvane/zorvane-launch\"" "$desktop" || fail "Exec: $(grep Exec "$desktop")"
for key in 'Name=Zorvane' 'Name\[ja\]=.*' 'Comment=.*' 'Categories=.*' 'Icon=zorvane' \
  'StartupWMClass=Zorvane'; do
  grep -qx "$key" "$desktop" || fail "the desktop entry lacks $key"
done

# The Debian package from the same rules, built in a copy of the build's package config so
# the build directory keeps no package state.
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" >/dev/null) ||
  fail "cpack could not build the package"
deb="$(ls "$tmp"/deb/zorvane_*.deb)"
contents="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/zorvane ./usr/libexec/zorvane/zorvane-launch \
  ./usr/share/applications/zorvane.desktop ./usr/share/icons/hicolor/scalable/apps/zorvane.svg; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/zorvane.desktop |
  grep -qx 'Exec=/usr/libexec/zorvane/zorvane-launch' || fail "the package's Exec line"

# The installed program, read-only, started from the desktop entry's launcher by a user who
# cannot write it (root writes anywhere, so root runs it as nobody).
chmod -R a-w "$prefix"
home="$tmp/home"
mkdir -p "$home"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# started as the desktop starts it: gio reads the Exec line as the desktop does, and the
# launcher it runs starts the program, which gio does not wait for
env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=offscreen \
  "${run_as[@]}" gio launch "$desktop" >"$tmp/zorvane.log" 2>&1 ||
  fail "the desktop could not start the desktop entry"
data="$home/.local/share/zorvane"
for ((n = 0; n < 100; n++)); do
  zpid="$(pgrep -f -x "$prefix/bin/zorvane" || true)"
  [ -n "$zpid" ] && [ -e "$data/PROLOCK" ] && break
  sleep 0.1
done
[ -n "$zpid" ] || fail "the desktop entry did not start the program"
sleep 2
kill -0 "$zpid" 2>/dev/null || fail "the installed program did not stay up"
kill -TERM "$zpid"
for ((n = 0; n < 100; n++)); do
  kill -0 "$zpid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$zpid" 2>/dev/null && fail "the installed program did not end on SIGTERM"
zpid=""

ini="$home/.config/zorvane/velk.ini"
[ -f "$ini" ] || fail "no settings file in the configuration directory: $(find "$home")"
tr -d '\r' <"$ini" | grep -qx '\[BOOL\]' || fail "velk.ini holds no options"
[ ! -e "$prefix/bin/velk.ini" ] || fail "velk.ini went beside the read-only executable"
for f in 'PRO[-1]' PROXX PROZZ; do
  [ -f "$data/$f" ] || fail "$f is not in the data directory: $(ls -A "$data")"
done
# gio makes an empty ~/.cache of its own
rmdir "$home/.cache" 2>/dev/null || true
[ -z "$(ls -A "$home" | grep -v -e '^\.config$' -e '^\.local$')" ] ||
  fail "files landed in the home directory: $(ls -A "$home")"
grep -qi "error\|エラー" "$tmp/zorvane.log" && fail "the program reported an error"

# what the program and its launcher made is the user's alone
mode() { stat -c %a "$1"; }
for d in "$data" "$home/.config/zorvane"; do
  [ "$(mode "$d")" = 700 ] || fail "$d is made $(mode "$d"), not 700"
done
for f in "$data/PRO[-1]" "$data/PROXX" "$data/PROZZ" "$data/PROLOCK" "$ini"; do
  [ "$(mode "$f")" = 600 ] || fail "$f is made $(mode "$f"), not 600"
done

# ---- links planted by a second user in a shared sticky directory ----
if [ "$(id -u)" -ne 0 ]; then
  echo "PASS (no second user to plant links: not root)"
  exit 0
fi
# the victim runs Zorvane in a directory like /tmp; another user (a uid of no account) has
# made two state file names links to the victim's own files
shared="$tmp/shared"
mkdir -m 1777 "$shared"
as_victim=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
as_other=(setpriv --reuid=64999 --regid=64999 --clear-groups)
"${as_victim[@]}" sh -c "printf 'victim bashrc\n' >'$home/.bashrc'; printf 'victim profile\n' >'$home/.profile'
  chmod 644 '$home/.bashrc' '$home/.profile'; mkdir '$home/notes'; printf 'Own page\r\n' >'$home/notes/current'
  ln -s '$home/notes/current' '$shared/PRO[-1]'"
"${as_other[@]}" ln -s "$home/.bashrc" "$shared/PROZZ"
"${as_other[@]}" ln -s "$home/.profile" "$shared/PROXX"
before="$(stat -c '%i %s %Y' "$home/.bashrc" "$home/.profile")"
page_inode="$(stat -c %i "$home/notes/current")"
(cd "$shared" && exec env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  QT_QPA_PLATFORM=offscreen "${as_victim[@]}" "$prefix/bin/zorvane") >"$tmp/shared.log" 2>&1 &
zpid=$!
for ((n = 0; n < 100; n++)); do
  [ -e "$shared/PROLOCK" ] && break
  sleep 0.1
done
sleep 2
kill -0 "$zpid" 2>/dev/null || fail "the program did not stay up in the shared directory: $(cat "$tmp/shared.log")"
kill -TERM "$zpid"
status=0
wait "$zpid" || status=$?
zpid=""
[ "$status" -eq 0 ] || fail "exited with status $status after SIGTERM: $(cat "$tmp/shared.log")"
[ "$(stat -c '%i %s %Y' "$home/.bashrc" "$home/.profile")" = "$before" ] &&
  [ "$(cat "$home/.bashrc")" = "victim bashrc" ] && [ "$(cat "$home/.profile")" = "victim profile" ] ||
  fail "the victim's files were written through the planted links: $(cat "$home/.bashrc" "$home/.profile")"
for f in PROZZ PROXX; do
  [ -L "$shared/$f" ] || fail "the planted $f is no longer a link"
  grep -q "$f" "$tmp/shared.log" || fail "the refused $f was not told: $(cat "$tmp/shared.log")"
done
# the victim's own link is written through, and stays a link
[ -L "$shared/PRO[-1]" ] || fail "the victim's own link PRO[-1] was replaced"
[ "$(stat -c %i "$home/notes/current")" != "$page_inode" ] ||
  fail "the victim's own link PRO[-1] was not written through"
[ "$(cat "$home/notes/current")" = "$(printf 'Own page\r\n')" ] ||
  fail "the victim's own page: $(cat -A "$home/notes/current")"
[ -z "$(ls -A "$shared" | grep -v -e '^PRO\[-1\]$' -e '^PROXX$' -e '^PROZZ$' -e '^PROLOCK$')" ] ||
  fail "files left in the shared directory: $(ls -A "$shared")"
echo "--- told on standard error"
cat "$tmp/shared.log"
echo "PASS"
