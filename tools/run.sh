#!/usr/bin/env bash
# Builds Zorvane and starts it in the current directory (its state files live there).
set -euo pipefail
here="$(pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/build.sh" --target zorvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Zorvane is a desktop program and there is no display here (DISPLAY is not set)." >&2
  echo "Run it on a virtual one instead:" >&2
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' $root/build/zorvane" >&2
  exit 1
fi
cd "$here"
exec "$root/build/zorvane"
