#!/usr/bin/env bash
# A capture that starts later shows the same frames as a capture from the
# start: the frames sit on one grid and the frames before the range are drawn
# first. The fixture's frames depend on all frames before them (deltas summed
# by the effects, the random sequence), so without that pre-roll they differ.
set -u
HALVANE=$1 FIXTURES=$2 TRACKC=$3
source "$(dirname "$0")/lib/run.sh"
source "$(dirname "$0")/lib/capture.sh"
prepare_clips

# same_frame FIRST SECOND: the two pictures are identical.
same_frame() {
  cmp -s "$1" "$2" || { echo "$1 differs from $2"; exit 1; }
}

run_halvane --files --capture whole --fps 10 --size 320x180
[ "$(ls whole | wc -l)" = 30 ] || { echo "expected 30 frames:"; ls whole; exit 1; }

# From 2 s: ten frames, after twenty drawn first; the same as the last ten of the whole.
run_halvane --files --capture late --fps 10 --size 320x180 --from 0:2:0
expect_in_order "Pre-roll: 0:00:000 to 0:02:000 (20 frames) is drawn first, neither written nor timed, so the range shows what a run from the start shows (--no-preroll skips it)" \
  "Capturing 0:02:000 to 0:03:000 (10 frames at 10 fps) at 320x180 to late" "Captured 10 frames to late"
[ "$(ls late | wc -l)" = 10 ] || { echo "expected 10 frames:"; ls late; exit 1; }
for n in 0 1 2 3 4 5 6 7 8 9; do
  same_frame "late/frame00000$n.png" "whole/frame00002$n.png"
done

# A start between two frames moves to the next: 1.05 s starts at 1.1 s, in
# the middle of the random jumps.
run_halvane --files --capture between --fps 10 --size 320x180 --from 0:1:050 --to 0:1:300
expect_in_order "The range starts at 0:01:100, the first frame at 10 fps not before 0:01:050" \
  "Pre-roll: 0:00:000 to 0:01:100 (11 frames) is drawn first, neither written nor timed, so the range shows what a run from the start shows (--no-preroll skips it)" \
  "Capturing 0:01:100 to 0:01:300 (2 frames at 10 fps) at 320x180 to between"
same_frame between/frame000000.png whole/frame000011.png
same_frame between/frame000001.png whole/frame000012.png

# Without the pre-roll the effects start afresh, and the frame shows it.
run_halvane --files --capture quick --fps 10 --size 320x180 --from 0:2:0 --no-preroll
expect_in_order "No pre-roll: the effects start afresh at 0:02:000, so frames may differ from a run from the start" \
  "Capturing 0:02:000 to 0:03:000 (10 frames at 10 fps) at 320x180 to quick"
if cmp -s quick/frame000000.png whole/frame000020.png; then
  echo "without the pre-roll the frame at 2 s is the same: the fixture does not show the fault"; exit 1
fi
echo "capture clips: ok"
