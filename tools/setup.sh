#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zorvane need.
# Quick when everything is already there: apt is asked only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang libclang-rt-14-dev
  qt6-base-dev libgl-dev libxcb1-dev libxcb-xfixes0-dev
  # Qt's own dialogs in the user's language
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libonig-dev
  # peers of the benchmarks only: byte-mode regex engines and a file searcher
  libre2-dev libhyperscan-dev ripgrep
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth xdotool xclip openbox imagemagick x11-utils x11-xserver-utils poppler-utils
  desktop-file-utils dpkg-dev
  # the install test starts the desktop entry as the desktop would, and finds what it started
  libglib2.0-bin procps
  # a real input method for the end-to-end typing test
  ibus ibus-anthy python3-gi gir1.2-ibus-1.0 dbus-x11 dconf-gsettings-backend
  # an X11 tray and a notification service for the end-to-end test of the tray icon
  trayer dunst
  # the accessibility bus a screen reader reads the page through, for its end-to-end test; Qt's
  # private headers let the offscreen test switch accessibility on without a bus
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 qt6-base-private-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
