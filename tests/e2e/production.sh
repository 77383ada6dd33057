#!/usr/bin/env bash
# The real production, unpacked from the archive the build made: every
# start-up stage loads its content, and a few seconds of the show play.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
archive="$(dirname "$HALVANE")/resources.7z"
[ -f "$archive" ] || { echo "no archive at $archive"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
7zz x -bd -y "$archive" >/dev/null || { echo "cannot unpack $archive"; exit 1; }
# The same show, stopped after three seconds.
sed 's|^\( *stop = \).*|\10:3:0;|' resources/scripts/demoscript.txt > resources/scripts/smoke.txt

run_halvane --files --no-launcher --windowed --size 320x180 smoke.txt
expect_in_order "[Creating DataPools]" "[Parsing .def files]" "FSAASamples : 0" "[Supported OpenGL Extensions]" \
  "[Loading Shaders]" "[Creating FramebufferObjects]" "[Loading 3D Objects]" "[Loading Graphics]" \
  "[Loading Binary Data]" "[Loading Animation Data]" "[Create effect objects]" "[Create track data]" \
  "Loading track data from index file" "[Initializing Effect Instances]" "[Setting up sound]" \
  "Play : resources/music/halvane.ogg" "[Demo Init]" "[Shutting Down]" "[Deleting Pools]" \
  "VKNDemosys::shutdown()" "[Application End]"
expect_absent "Message from resourceloader"
# The script's method calls found what they name.
expect_absent "Failed to locate vbo"
grep -qE "^Duration : \(0000003[0-9]{3}\)" "$log" || { echo "the run did not stop at three seconds"; cat "$log"; exit 1; }
if grep -q "GL_ERROR\|not found" "$log"; then echo "errors while playing"; cat "$log"; exit 1; fi
echo "production from plain files: ok"

# The same show straight from the archive, as released: one second at a fixed step.
mkdir "$work/packed" && cd "$work/packed" && cp "$archive" .
run_halvane --timedemo --to 0:1:0 --size 320x180
expect_in_order "[Parsing .def files]" "[Loading Graphics]" "Load : resources/graphics/title_varkona.png" \
  "[Create track data]" "Loading track data from index file" "Play : resources/music/halvane.ogg" "[Demo Init]" \
  "[Application End]"
expect_absent "Message from resourceloader"
grep -q "^Frames: 60" "$log" || { echo "the timedemo did not draw one second"; cat "$log"; exit 1; }
echo "production from the archive: ok"
