#!/usr/bin/env bash
# Builds everything and plays the demo from build/ (where resources.7z is).
# Without a display the demo is captured under Xvfb instead: to a video when
# ffmpeg is there, else to a directory of PNG frames, both in build/, at 30
# frames a second (half the frames of 60, so it is ready twice as soon);
# arguments go to halvane, so "--fps 60" captures at 60. A --capture of your
# own replaces build/'s; its path, like --chart's, is taken from the folder
# you started the script in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/lib.sh
source "$root/tools/lib.sh"
# Output paths are the caller's: made absolute before the demo runs in build/.
arguments=() target=""
while [ $# -gt 0 ]; do
  arguments+=("$1")
  if [[ ($1 = --capture || $1 = --chart) && $# -gt 1 ]]; then
    path=$2
    [[ $path = /* ]] || path="$PWD/$path"
    [ "$1" = --capture ] && target=$path
    arguments+=("$path")
    shift
  fi
  shift
done
set -- ${arguments[@]+"${arguments[@]}"}
bash "$root/tools/build.sh"
cd "$root/build"
if [ -n "${DISPLAY:-}" ]; then
  exec ./halvane "$@"
fi
if [ -n "$target" ]; then
  capture=()
elif command -v ffmpeg >/dev/null; then
  target="$root/build/halvane.mp4"
  capture=(--capture "$target")
  # The video of an earlier run is this script's own: a capture refuses a
  # video file that is already there.
  rm -f "$target"
else
  target="$root/build/halvane-frames"
  capture=(--capture "$target")
  # The frames of an earlier run are this script's own: a capture refuses a
  # directory that still holds frames.
  rm -f "$target"/frame*.png
fi
echo "No display found: capturing the demo under Xvfb to $target at 30 fps (tools/play.sh --fps 60 for 60)"
xvfb_command 1280x1024
"${xvfb[@]}" ./halvane ${capture[@]+"${capture[@]}"} --fps 30 "$@"
echo "The demo is in $target"
