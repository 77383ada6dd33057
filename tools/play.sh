#!/usr/bin/env bash
# Builds everything and plays the demo from build/ (where resources.7z is).
# Without a display the demo is captured under Xvfb instead: to a video when
# ffmpeg is there, else to a directory of PNG frames, both in build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh"
cd "$root/build"
if [ -n "${DISPLAY:-}" ]; then
  exec ./halvane "$@"
fi
if command -v ffmpeg >/dev/null; then
  target="$root/build/halvane.mp4"
else
  target="$root/build/halvane-frames"
fi
# The frames of an earlier run are this script's own: a capture refuses a
# directory that still holds frames.
rm -f "$root/build/halvane-frames"/frame*.png
echo "No display found: capturing the demo under Xvfb to $target"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1280x1024x24" ./halvane --capture "$target" "$@"
echo "The demo is in $target"
