#!/usr/bin/env bash
# Capturing to a directory of PNG frames: the frame count and size follow
# the range, the rate and --size; two captures are identical; the layer sits
# where its tracks put it at each frame's time.
set -u
HALVANE=$1 FIXTURES=$2 TRACKC=$3
source "$(dirname "$0")/lib/run.sh"
source "$(dirname "$0")/lib/capture.sh"
prepare_layer

run_halvane --files --capture first --fps 10 --size 320x180 --to 0:2:0
expect_in_order "Capturing 0:00:000 to 0:02:000 (20 frames at 10 fps) at 320x180 to first" "[Demo Init]" \
  "Captured 20 frames to first" "[Application End]"
[ "$(ls first | wc -l)" = 20 ] || { echo "expected 20 frames:"; ls first; exit 1; }
for n in 000000 000019; do
  [ "$(png_size first/frame$n.png)" = 320x180 ] || { echo "frame $n is $(png_size first/frame$n.png)"; exit 1; }
done

run_halvane --files --capture second --fps 10 --size 320x180 --to 0:2:0
for frame in first/*.png; do
  cmp -s "$frame" "second/$(basename "$frame")" || { echo "captures differ at $frame"; exit 1; }
done

# At 0 s the layer covers 8%..36% of the width, at 1.9 s 61%..89%.
expect_colour first/frame000000.png 64 90 red
expect_colour first/frame000000.png 256 90 black
expect_colour first/frame000019.png 64 90 black
expect_colour first/frame000019.png 256 90 red

# A range inside the demo starts at its own time: frame 0 at 1.9 s.
run_halvane --files --capture late --fps 10 --size 320x180 --from 0:1:900 --to 0:2:0
[ "$(ls late)" = frame000000.png ] || { echo "expected one frame:"; ls late; exit 1; }
cmp -s late/frame000000.png first/frame000019.png || { echo "frame at 1.9 s differs"; exit 1; }
echo "capture to frames: ok"
