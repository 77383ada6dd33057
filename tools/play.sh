#!/usr/bin/env bash
# Builds everything and plays the demo from build/ (where resources.7z is).
# Without a display the demo runs under Xvfb to its stop time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh"
cd "$root/build"
if [ -n "${DISPLAY:-}" ]; then
  exec ./halvane "$@"
fi
echo "No display found: running the demo under Xvfb to its stop time."
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" ./halvane --no-launcher --windowed --size 1280x720 "$@"
