#!/usr/bin/env bash
# A small production from plain files: start-up runs through every stage in
# order, the demo plays to its stop time and shuts down with every line.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
prepare_fixture spine
# A second of quiet tone keeps the clock running to the stop time.
mkdir -p resources/music
ffmpeg -loglevel error -f lavfi -i "sine=frequency=220:duration=1" -ac 2 -ar 44100 resources/music/tone.wav
mkdir -p resources/misc
printf 'VKN binary data' > resources/misc/table.bin

run_halvane --files --no-launcher --windowed --size 320x180
expect_in_order "Run demo" "[Creating DataPools]" "[Creating Pool objects]" "[Creating DemoScriptParser]" \
  "[Parsing defaults]" "[Parsing demoscript]" "[Parsing .def files]" "FSAASamples : 0" \
  "[Supported OpenGL Extensions]" "[Loading Shaders]" "No shaders to load" \
  "[Creating FramebufferObjects]" "[Loading 3D Objects]" "No objects" "[Loading Graphics]" "No texture data" \
  "[Loading Binary Data]" "Loading binary : 'resources/misc/table.bin'" "[Loading Animation Data]" \
  "No animation data" "[Create effect objects]" "[Create track data]" \
  "No track data location specified. Making dummy system." "[Initializing Effect Instances]" \
  "[Setting up sound]" "Play : resources/music/tone.wav" "[Demo Init]" "[Shutting Down]" "[Deleting Pools]" \
  "delete VKNDemosys::parameters" "delete VKNDemosys::effects" "delete VKNDemosys::data" \
  "[Dispose animationPool]" "[Dispose binaryPool]" "[Dispose effectPool]" "[Dispose effectPool]" \
  "[Dispose objectPool]" "[Dispose texturePool]" "delete VKNDemosys::glExtensions" \
  "delete VKNDemosys::tracks" "delete VKNDemosys::timer" "VKNDemosys::shutdown()" "[Application End]"
expect_absent "Message from resourceloader"
grep -q "^Duration : " "$log" && grep -q "^FPS = " "$log" || { echo "no run summary"; cat "$log"; exit 1; }
echo "spine start-up: ok"
