#!/usr/bin/env bash
# The timedemo renders the range with the fixed-step clock, writes nothing
# and reports the frame times.
set -u
HALVANE=$1 FIXTURES=$2 TRACKC=$3
source "$(dirname "$0")/lib/run.sh"
source "$(dirname "$0")/lib/capture.sh"
prepare_layer

run_halvane --files --timedemo --fps 10 --size 320x180 --from 0:0:500
expect_in_order \
  "Pre-roll: 0:00:000 to 0:00:500 (5 frames) is drawn first, neither written nor timed, so the range shows what a run from the start shows (--no-preroll skips it)" \
  "[Demo Init]" "Duration : (0000002900)-[00:02:900]" \
  "[Timedemo] 0:00:500 to 0:03:000 (25 frames at 10 fps) at 320x180" "Frames: 25" "[Application End]"
grep -qE "^Frame time \(ms\): mean [0-9.]+, median [0-9.]+, 95th percentile [0-9.]+, 99th percentile [0-9.]+, worst [0-9.]+$" "$log" &&
  grep -qE "^Frames per second: [0-9.]+$" "$log" || { echo "no frame time report"; cat "$log"; exit 1; }
[ -z "$(find . -name '*.png' -newer "$log" -o -name '*.mp4')" ] || { echo "the timedemo wrote files"; exit 1; }

# With --chart the same run also draws its frame times: one bar per frame.
run_halvane --files --timedemo --fps 10 --size 320x180 --from 0:0:500 --chart times.svg
expect_in_order "Frames: 25" "Frame-time chart: times.svg"
grep -q '^<svg xmlns="http://www.w3.org/2000/svg"' times.svg &&
  grep -qE '<text class="title" [^>]*>Frame time: 320x180, 10 fps, .+, [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{5} UTC</text>' times.svg ||
  { echo "no chart title"; cat times.svg; exit 1; }
[ "$(grep -o 'class="frames" d="[^"]*"' times.svg | grep -o M | wc -l)" -eq 25 ] || { echo "not 25 frame bars"; exit 1; }
if timeout 60 "$HALVANE" --files --timedemo --fps 10 --size 320x180 --from 0:2:500 --chart missing/times.svg \
  >"$log" 2>&1; then
  echo "an unwritable chart passed"; exit 1
fi
expect_in_order "Cannot write the frame-time chart 'missing/times.svg'"
echo "timedemo: ok"
