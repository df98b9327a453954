#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zorvane need.
# Quick when everything is already there: apt is asked only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang libclang-rt-14-dev
  qt6-base-dev libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev libonig-dev
  # peers of the benchmarks only: byte-mode regex engines and a file searcher
  libre2-dev libhyperscan-dev ripgrep
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth xdotool xclip openbox imagemagick x11-utils poppler-utils
  desktop-file-utils dpkg-dev
  # a real input method for the end-to-end typing test
  ibus ibus-anthy python3-gi gir1.2-ibus-1.0 dbus-x11 dconf-gsettings-backend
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
