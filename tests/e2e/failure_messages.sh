#!/usr/bin/env bash
# Every failure message of the screen and resource stages, and the main
# loop's start/stop rules, from a table of small scripts: each case appends
# its blocks to the fixture's base script and names the lines it must print.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
prepare_fixture failures
mkdir -p resources/music resources/misc resources/graphics
ffmpeg -loglevel error -f lavfi -i "sine=frequency=220:duration=1" -ac 2 -ar 44100 resources/music/tone.wav
ffmpeg -loglevel error -f lavfi -i "color=c=red:s=4x4" -frames:v 1 resources/graphics/pic.png
printf 'VKN binary data' > resources/misc/table.bin

short_run='system { start = 0:0:0; stop = 0:0:200; }'

# script NAME BLOCKS: resources/scripts/NAME.txt, the base script and BLOCKS.
script() {
  { cat resources/scripts/base.txt; printf '%s\n' "$2"; } > "resources/scripts/$1.txt"
}

# fails NAME BLOCKS LINE...: start-up stops (exit status 1); the lines are the
# message shown at shutdown.
fails() {
  local name=$1 blocks=$2; shift 2
  script "$name" "$short_run $blocks"
  run_halvane_expecting 1 --files --no-launcher --windowed --size 320x180 "$name.txt"
  expect_in_order "[Shutting Down]" "Message from resourceloader" "$@" "[Deleting Pools]" "[Application End]"
  expect_absent "[Demo Init]"
}

fails fbo_items 'framebuffers { fb = 160, 90; }' \
  "Wrong number of parameters in framebuffer block" "Framebuffer: fb" "defined as : 160, 90" \
  "Valid syntax: width, height, COLOR_BUFFER [,DEPTH_BUFFER][,STENCIL_BUFFER]"
fails fbo_six_items 'framebuffers { fb = 160, 90, COLOR_BUFFER, DEPTH_BUFFER, STENCIL_BUFFER, x; }' \
  "Wrong number of parameters in framebuffer block" "Framebuffer: fb"
fails fbo_width 'framebuffers { fb = wide, 90, COLOR_BUFFER; }' \
  "Frambuffer width is not an int" "FBO: fb" "value : wide" "Valid syntax: 'width' or unsinged integer"
fails fbo_zero_width 'framebuffers { fb = 0, 90, COLOR_BUFFER; }' \
  "Frambuffer width is not an int" "FBO: fb" "value : 0"
fails fbo_height 'framebuffers { fb = 160, -90, COLOR_BUFFER; }' \
  "Frambuffer height is not an int" "FBO: fb" "value :  -90" "Valid syntax: 'height' or unsinged integer"
fails fbo_colour 'framebuffers { fb = 160, 90, COLOUR_BUFFER; }' \
  "Wrong parameter for framebuffer 'fb'" "value: ' COLOUR_BUFFER'" "expected : 'COLOR_BUFFER'"
fails fbo_depth 'framebuffers { fb = width, height, COLOR_BUFFER, STENCIL_BUFFER; }' \
  "Wrong parameter for framebuffer 'fb'" "value: ' STENCIL_BUFFER'" "expected : 'DEPTH_BUFFER'"
fails fbo_stencil 'framebuffers { fb = 160, 90, COLOR_BUFFER, DEPTH_BUFFER, DEPTH_BUFFER; }' \
  "Wrong parameter for framebuffer 'fb'" "value: ' DEPTH_BUFFER'" "expected : 'STENCIL_BUFFER'"
fails texture_target 'graphics { logo = pic.png, GL_TEXTURE_4D; }' \
  "TexturePool: 'pic.png' using wrong texture parameter ' GL_TEXTURE_4D'" "Options : GL_TEXTURE_1D/2D/3D"
fails texture_mipmap 'graphics { logo = pic.png, GL_TEXTURE_2D, GEN_MIPMAPS; }' \
  "TexturePool: 'pic.png' using wrong mipmap parameter ' GEN_MIPMAPS'" "Options : GEN_MIPMAPS"
fails texture_missing 'graphics { logo = nothing.png; }' \
  "Failed to load texture!" "File : 'resources/graphics/nothing.png'"
fails binary_missing 'binary { table = nothing.bin; }' \
  "Failed to binary data!" "File : 'resources/misc/nothing.bin'"
fails sound_missing 'sound { play = 1; file = nothing.wav; }' \
  "Failed to load sound!" "File : 'resources/music/nothing.wav'"

# A song no decoder reads: the code's line, then one line with the file and
# each decoder's reason, before the stage's own message.
printf 'this is no song, whatever its name says' > resources/music/junk.xm
script sound_junk "$short_run sound { play = 1; file = junk.xm; }"
run_halvane_expecting 1 --files --no-launcher --windowed --size 320x180 sound_junk.txt
expect_in_order "[Setting up sound]" "Failed to create sound sysmte sound! Error code: 1" \
  "No decoder reads the song 'resources/music/junk.xm': libsndfile: Format not recognised.; libopenmpt: not a module format it knows" \
  "[Shutting Down]" "Failed to load sound!" "File : 'resources/music/junk.xm'" "[Application End]"

# The screen stage: a window the display cannot give.
script screen "$short_run"
run_halvane_expecting 1 --files --no-launcher --windowed --size 99999x99999 screen.txt
expect_in_order "[Shutting Down]" "Message from demosys :" "Failed to set screenmode!" \
  "Message from resourceloader" "Failed to open screen : 99999x99999Failed to set screenmode!" "[Application End]"

# Two aliases of one file: the first alias loads it, the second is skipped.
script duplicate "$short_run graphics { b = pic.png; a = pic.png; } binary { table = table.bin; }"
run_halvane --files --no-launcher --windowed --size 320x180 duplicate.txt
expect_in_order "[Loading Graphics]" "Load : resources/graphics/pic.png" "[Demo Init]" "[Application End]"
[ "$(grep -c '^Load : ' "$log")" = 1 ] || { echo "the same file was loaded twice"; cat "$log"; exit 1; }
expect_absent "Message from resourceloader"

# No size anywhere (no screen block, no --size): the window opens at the
# display's size and the settings take it over, framebuffers included.
script no_size "$short_run framebuffers { full = width, height, COLOR_BUFFER; }"
run_halvane --files --no-launcher --windowed no_size.txt
expect_in_order "Screen size taken from the opened surface : 1280x1024" "[Creating FramebufferObjects]" \
  "[Demo Init]" "[Application End]"
expect_absent "Message from resourceloader"
! grep -q "GL_ERROR" "$log" || { echo "GL errors"; cat "$log"; exit 1; }

# Without "stop" the demo lasts 30 minutes: the timedemo's default range ends there
# (its last second alone, without drawing the 30 minutes before).
script no_stop 'system { start = 0:0:0; }'
run_halvane --files --timedemo --fps 2 --size 320x180 --from 29:59:0 --no-preroll no_stop.txt
expect_in_order "[Timedemo] 29:59:000 to 30:00:000 (2 frames at 2 fps) at 320x180" "[Application End]"

# A malformed "stop" reads as 0:0:0: the range is empty, and a played run
# ends with the first frame past 0 ms.
script bad_stop 'system { start = 0:0:0; stop = 0:1; }'
timeout 60 "$HALVANE" --files --timedemo --fps 2 --size 320x180 bad_stop.txt > "$work/halvane.log" 2>&1
log="$work/halvane.log"
expect_in_order "The range 0:00:000 to 0:00:000 is empty (the demo runs from 0:00:000 to 0:00:000)"
run_halvane --files --no-launcher --windowed --size 320x180 bad_stop.txt
expect_in_order "[Demo Init]" "[Application End]"
grep -qE '^Duration : \(0000000[0-9]{3}\)' "$log" || { echo "the run did not end at once"; cat "$log"; exit 1; }
echo "failure messages: ok"
