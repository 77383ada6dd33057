#!/usr/bin/env bash
# A packed track the instance's class does not declare is never read: the
# demo names instance and track at start-up, once, with a near declared name;
# a timeline of declared tracks says nothing.
set -u
HALVANE=$1 FIXTURES=$2 TRACKC=$3
source "$(dirname "$0")/lib/run.sh"
source "$(dirname "$0")/lib/capture.sh"
prepare_layer

run_halvane --files --capture clean --fps 10 --size 320x180 --to 0:0:200
if grep -q "has no track" "$log"; then echo "a declared track was reported"; cat "$log"; exit 1; fi

printf '  track alpah\n    0 linear 1\n  track wobble\n    0 linear 1\n' >> timeline.txt
"$TRACKC" compile timeline.txt resources/tracks 2>/dev/null || { echo "trackc failed"; exit 1; }
run_halvane --files --capture misspelt --fps 10 --size 320x180 --to 0:0:200
expect_in_order "[Create track data]" \
  "Track data: probe (DisplayTexture) has no track 'alpah': did you mean 'alpha'?" \
  "Track data: probe (DisplayTexture) has no track 'wobble', its keys are not read" "[Initializing Effect Instances]"
[ "$(grep -c "has no track" "$log")" = 2 ] || { echo "not reported once each"; cat "$log"; exit 1; }
echo "undeclared tracks: ok"
