#!/usr/bin/env bash
# The 3D sections with glows, zoom blur and particles, from the archive the
# build made: the formations' test script and the show's master droid and
# balloon bars load every resource they name and play without a message.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
enter_with_archive

# No missing resource, uniform or GL error while the section plays.
expect_clean_run() {
  if grep -q "not found\|GL_ERROR\|Message from resourceloader" "$log"; then
    echo "messages while playing $1"; cat "$log"; exit 1
  fi
  grep -q "^Frames: $2\$" "$log" || { echo "$1 did not draw $2 frames"; cat "$log"; exit 1; }
}

run_halvane --timedemo --fps 10 --size 320x180 --to 0:1:0 formations.txt
expect_in_order "[Create effect objects]" "Creating instance of ParticleFormation" \
  "Creating instance of FormationEffect" "Creating instance of GlowEffect" "Creating instance of SkyboxEffect" \
  "Creating instance of ZeppelinEffect" "-> Initializing carpet" "-> Initializing formations" "-> Initializing glow" \
  "-> Initializing view" "[Demo Init]"
expect_clean_run "the formations" 10
echo "formations script: ok"

# Each second alone: without the pre-roll, which would draw the show up to it first.
for range in "1:23:500 1:24:500" "1:40:0 1:41:0"; do
  set -- $range
  run_halvane --timedemo --fps 10 --size 320x180 --from "$1" --to "$2" --no-preroll
  expect_in_order "-> Initializing droidblur" "-> Initializing masterdroid" "-> Initializing sparkles" \
    "-> Initializing zeppelin" "[Demo Init]"
  expect_clean_run "the show from $1" 10
done
echo "master droid and balloon bars: ok"
