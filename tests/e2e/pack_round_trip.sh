#!/usr/bin/env bash
# The development mode's packing script (the P key) packs what the running
# script needs, the script itself and every file its shaders include: the
# archive it makes starts the demo, which draws a frame and ends cleanly.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
prepare_fixture spine
mkdir -p resources/misc resources/shaders resources/graphics
# The loading screen's two pictures, which every packing script lists last.
for picture in Loading1 Loading2; do
  ffmpeg -loglevel error -f lavfi -i "color=c=blue:s=16x16" -frames:v 1 "resources/graphics/$picture.png"
done
printf 'VKN binary data' > resources/misc/table.bin
printf 'varying vec2 uv;\n' > resources/shaders/common.glsl
printf '#include common.glsl\nvoid main() {\n    uv = gl_MultiTexCoord0.xy;\n    gl_Position = ftransform();\n}\n' \
  > resources/shaders/tint.vert
printf '#include common.glsl\nvoid main() {\n    gl_FragColor = vec4(uv, 0.0, 1.0);\n}\n' > resources/shaders/tint.frag
# Another script than demoscript.txt, with shaders and without music or stop.
sed -e '/stop = /d' -e '/^sound {/,/^}/d' -e 's|^paths {|paths {\n    shaders = resources/shaders/;|' \
  resources/scripts/demoscript.txt > resources/scripts/packed.txt
printf 'shaders {\n    tint = tint;\n}\n' >> resources/scripts/packed.txt

log="$work/halvane.log"
"$HALVANE" --dev --size 320x180 packed.txt >"$log" 2>&1 &
pid=$!
for i in $(seq 1 300); do grep -qxF "[Demo Init]" "$log" && break; sleep 0.1; done
window=$(xdotool search --name "^Halvane" 2>/dev/null | head -1)
[ -n "$window" ] || { kill -KILL $pid; echo "no demo window"; cat "$log"; exit 1; }
for try in 1 2 3 4 5 6; do
  xdotool windowfocus --sync "$window" key p 2>/dev/null
  for i in $(seq 1 20); do [ -s pack.sh ] && break; sleep 0.1; done
  [ -s pack.sh ] && break
done
kill -TERM $pid
wait $pid
[ $? -eq 143 ] || { echo "the development run did not end on SIGTERM"; cat "$log"; exit 1; }
expect_in_order "Wrote pack.sh: sh pack.sh packs the script's resources into resources.7z" "[Application End]"

# The lines in order: the running script after demoscript.txt, the include
# once, after the program's own two files.
grep -o "'resources/[^']*'" pack.sh | tr -d "'" > packed.list
printf '%s\n' resources/scripts/demoscript.txt resources/scripts/packed.txt 'resources/definitions/*' \
  resources/misc/table.bin resources/shaders/tint.vert resources/shaders/tint.frag resources/shaders/common.glsl \
  resources/graphics/Loading1.png resources/graphics/Loading2.png > expected.list
cmp -s packed.list expected.list || { echo "packed, in order:"; cat packed.list; exit 1; }

sh pack.sh || { echo "pack.sh failed"; cat resources.7z.log; exit 1; }
# Only the archive is read from now on.
mv resources files
run_halvane --timedemo --size 320x180 --fps 10 --to 0:0:100 packed.txt
expect_in_order "[Loading Shaders]" "[Demo Init]" "[Shutting Down]" "[Application End]"
expect_absent "Message from resourceloader"
grep -q "^\[Timedemo\] " "$log" && ! grep -q "^Stopped early" "$log" || { echo "no frame drawn"; cat "$log"; exit 1; }
echo "pack round trip: ok"
