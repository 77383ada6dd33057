#!/usr/bin/env bash
# Builds everything and plays the demo from build/ (where resources.7z is).
# Without a display the demo is captured under Xvfb instead: to a video when
# ffmpeg is there, else to a directory of PNG frames, both in build/, at 30
# frames a second (half the frames of 60, so it is ready twice as soon);
# arguments go to halvane, so "--fps 60" captures at 60.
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
# The video or frames of an earlier run are this script's own: a capture
# refuses a video file that is already there and a directory that still
# holds frames.
rm -f "$root/build/halvane.mp4" "$root/build/halvane-frames"/frame*.png
echo "No display found: capturing the demo under Xvfb to $target at 30 fps (tools/play.sh --fps 60 for 60)"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1280x1024x24" ./halvane --capture "$target" --fps 30 "$@"
echo "The demo is in $target"
