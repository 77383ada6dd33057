#!/usr/bin/env bash
# The real production's pre-roll runs its frames undrawn but for its last
# ones: a clip shows the frames of a capture that drew the frames before
# them. At 1:22 the zoom blur of a hit starts over what the glow left in the
# blur targets the frame before (rows 1639 and 1640), so an undrawn frame
# there would show; the crowd's map (0:33) is redrawn every 50 ms and shown
# in between.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
enter_with_archive

# same_frame FIRST SECOND: the two pictures are identical.
same_frame() {
  cmp -s "$1" "$2" || { echo "$1 differs from $2"; exit 1; }
}

# A clip drawn from a second before (its eleventh frame) against a clip
# that starts at the frame: the same picture.
for range in "1:21:0 1:22:0 1:22:100" "0:32:500 0:33:500 0:33:600"; do
  set -- $range
  run_halvane --capture before --fps 10 --size 320x180 --from "$1" --to "$3"
  run_halvane --capture at --fps 10 --size 320x180 --from "$2" --to "$3"
  same_frame before/frame000010.png at/frame000000.png
  rm -r before at
done
echo "pre-roll of the show: ok"
