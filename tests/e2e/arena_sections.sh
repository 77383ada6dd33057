#!/usr/bin/env bash
# The flags and the arena from the archive the build made: a second of each
# of their sections (the flags, the stadium, the droids, the finale's riding
# views) loads everything it names and plays without a message.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
enter_with_archive

# Flags at bar 12, jets and plumes at bar 25, droids at bar 38, and the
# finale riding the jet (bar 57), the tank (bar 61) and the first droid (bar 63).
# Each second alone: without the pre-roll, which would draw the show up to it first.
for range in "0:22:0 0:23:0" "0:48:0 0:49:0" "1:14:0 1:15:0" "1:52:0 1:53:0" "2:0:0 2:1:0" "2:4:0 2:5:0"; do
  set -- $range
  run_halvane --timedemo --fps 10 --size 320x180 --from "$1" --to "$2" --no-preroll
  expect_in_order "-> Initializing arena" "-> Initializing flags" "-> Initializing formations" "[Demo Init]"
  if grep -q "not found\|GL_ERROR\|Message from resourceloader\|OUT OF RANGE\|Too many light" "$log"; then
    echo "messages while playing from $1"; cat "$log"; exit 1
  fi
  grep -q "^Frames: 10\$" "$log" || { echo "the show from $1 did not draw 10 frames"; cat "$log"; exit 1; }
done
echo "flags and arena sections: ok"
