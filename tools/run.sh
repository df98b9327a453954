#!/usr/bin/env bash
# Builds Zorvane and starts it where the desktop entry starts it, $XDG_DATA_HOME/zorvane (made
# when missing), so its state and page files stay out of the checkout; or in DIRECTORY.
# Usage: tools/run.sh [DIRECTORY]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -gt 1 ]; then
  echo "usage: $0 [DIRECTORY]" >&2
  exit 2
fi
if [ $# -eq 1 ]; then
  work="$1"
  [ -d "$work" ] || { echo "$0: no such directory: $work" >&2; exit 2; }
else
  data="${XDG_DATA_HOME:-}"
  case "$data" in
    /*) ;;
    *) data="${HOME:?}/.local/share" ;;
  esac
  work="$data/zorvane"
fi
bash "$root/tools/build.sh" --target zorvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Zorvane is a desktop program and there is no display here (DISPLAY is not set)." >&2
  echo "Run it on a virtual one instead:" >&2
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' $root/tools/run.sh $*" >&2
  exit 1
fi
mkdir -p "$work"
cd "$work"
echo "Zorvane keeps its pages in $(pwd)" >&2
exec "$root/build/zorvane"
