#!/usr/bin/env bash
# What an export at a high resolution costs: for each size, a capture of one
# frame (the start-up) and a capture of the range into a lossless .nut file,
# each under GNU time. Prints per size the peak resident memory (the largest
# of halvane and the ffmpeg it runs) and the wall and processor time per
# frame, the start-up taken off: (range - one frame) / (frames - 1).
#
#   bench/hires/run.sh [build directory]      (default: build)
#
# SIZES ("1280x720 1920x1080 3840x2160"), FROM and TO (M:S:MS, default
# 2:10:000 to 2:12:000: the finale, where every full-screen target is drawn),
# FPS (30). Needs a full build (the show reads build/resources.7z) and
# /usr/bin/time; under Xvfb (a 3840x2160 screen) when there is no display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/lib.sh
source "$here/../../tools/lib.sh"
build=$(cd "${1:-$here/../../build}" && pwd)
from=${FROM:-2:10:000} to=${TO:-2:12:000} fps=${FPS:-30}
[ -x "$build/halvane" ] && [ -f "$build/resources.7z" ] || { echo "no halvane and resources.7z in $build" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
software_rendering
# The virtual screen holds the largest window whole.
if [ -z "${DISPLAY:-}" ]; then
  xvfb_command 3840x2160
  exec "${xvfb[@]}" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The frame after FROM at FPS: the end of the one-frame capture.
one_frame=$(clock_after "$from" $((1000 / fps + 1)))

# capture SIZE TO: prints "wall cpu maxrss_kb frames".
capture() {
  rm -f "$work/clip.nut"
  (cd "$build" && /usr/bin/time -f "%e %U %S %M" -o "$work/time" ./halvane --capture "$work/clip.nut" --fps "$fps" \
    --size "$1" --from "$from" --to "$2" >"$work/log" 2>&1) || { cat "$work/log"; exit 1; }
  local frames
  frames=$(sed -nE 's/^Captured ([0-9]+) frames.*/\1/p' "$work/log")
  awk -v n="$frames" '{ print $1, $2 + $3, $4, n }' "$work/time"
}

echo "Range $from to $to at $fps fps"
for size in ${SIZES:-1280x720 1920x1080 3840x2160}; do
  read -r startWall startCpu startRss _ <<<"$(capture "$size" "$one_frame")"
  read -r wall cpu rss frames <<<"$(capture "$size" "$to")"
  awk -v s="$size" -v w="$wall" -v c="$cpu" -v r="$rss" -v n="$frames" -v sw="$startWall" -v sc="$startCpu" -v sr="$startRss" 'BEGIN {
    printf "%s: peak memory %.0f MB (one frame: %.0f MB); %d frames, per frame %.0f ms wall, %.0f ms processor; start-up %.1f s wall, %.1f s processor\n",
      s, r / 1024, sr / 1024, n, (w - sw) * 1000 / (n - 1), (c - sc) * 1000 / (n - 1), sw, sc }'
done
