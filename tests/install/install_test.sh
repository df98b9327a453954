#!/usr/bin/env bash
# Installs Zorvane into a temporary prefix and checks it as a desktop program: the desktop
# entry validates, the Debian package holds the same files, and the installed program, started
# from its launcher by a user who cannot write the install, keeps its settings in the user's
# configuration directory and its pages in the user's data directory.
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
prefix="$tmp/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zorvane libexec/zorvane/zorvane-launch share/applications/zorvane.desktop \
  share/icons/hicolor/scalable/apps/zorvane.svg; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
desktop="$prefix/share/applications/zorvane.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx "Exec=$prefix/libexec/zorvane/zorvane-launch" "$desktop" || fail "Exec: $(grep Exec "$desktop")"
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
env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=offscreen \
  "${run_as[@]}" "$prefix/libexec/zorvane/zorvane-launch" >"$tmp/zorvane.log" 2>&1 &
zpid=$!
data="$home/.local/share/zorvane"
for ((n = 0; n < 100; n++)); do
  [ -d "$data" ] && break
  sleep 0.1
done
sleep 2
kill -0 "$zpid" 2>/dev/null || fail "the installed program did not stay up"
kill -TERM "$zpid"
for ((n = 0; n < 100; n++)); do
  kill -0 "$zpid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$zpid" 2>/dev/null && fail "the installed program did not end on SIGTERM"
status=0
wait "$zpid" || status=$?
[ "$status" -eq 0 ] || fail "the installed program exited with status $status after SIGTERM"
zpid=""

ini="$home/.config/zorvane/velk.ini"
[ -f "$ini" ] || fail "no settings file in the configuration directory: $(find "$home")"
tr -d '\r' <"$ini" | grep -qx '\[BOOL\]' || fail "velk.ini holds no options"
[ ! -e "$prefix/bin/velk.ini" ] || fail "velk.ini went beside the read-only executable"
for f in 'PRO[-1]' PROXX PROZZ; do
  [ -f "$data/$f" ] || fail "$f is not in the data directory: $(ls -A "$data")"
done
[ -z "$(ls -A "$home" | grep -v -e '^\.config$' -e '^\.local$')" ] ||
  fail "files landed in the home directory: $(ls -A "$home")"
grep -qi "error\|エラー" "$tmp/zorvane.log" && fail "the program reported an error"
echo "PASS"
