#!/usr/bin/env bash
# tools/new-production.sh end to end: a production made into a folder whose
# path holds a blank and braces, a model the test writes (glTF) brought in
# over the starter's with halvane-import, and two seconds captured with the
# production's module as its music: the frames show the title and the
# test's model where they stand, and the video has sound. The production
# also plays from the archive halvane-pack makes of it. A folder that holds
# files is refused and left as it was.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
source "$(dirname "$0")/lib/capture.sh"
build=$(cd "$(dirname "$HALVANE")" && pwd)
root=$(cd "$FIXTURES/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
production="$work/{my} demo"

HALVANE_BUILD=$build bash "$root/tools/new-production.sh" "$production" >"$work/new.log" 2>&1 ||
  { echo "new-production.sh failed:"; cat "$work/new.log"; exit 1; }
grep -qF "New production in $production:" "$work/new.log" || { echo "no closing lines:"; cat "$work/new.log"; exit 1; }
for file in resources/scripts/demoscript.txt resources/definitions/ObjectEffect.def resources/shaders/starter.vert \
  resources/shaders/starter.frag resources/graphics/picture.png resources/graphics/font.png resources/music/song.mod \
  resources/objects/cube.obj resources/tracks/timeline.txt resources/tracks/index.list resources/tracks/track.data \
  models/cube.gltf; do
  [ -s "$production/$file" ] || { echo "the production lacks $file"; exit 1; }
done
[ "$(find "$work" -mindepth 1 -maxdepth 1 ! -name '{my} demo' ! -name new.log)" = "" ] ||
  { echo "left behind:"; ls -A "$work"; exit 1; }

# A folder with files in it is refused, untouched, and nothing is left beside it.
mkdir "$work/taken"
echo "keep me" >"$work/taken/notes.txt"
HALVANE_BUILD=$build bash "$root/tools/new-production.sh" "$work/taken" >"$work/taken.log" 2>&1
status=$?
[ $status = 1 ] || { echo "a folder with files: status $status, not 1"; cat "$work/taken.log"; exit 1; }
grep -qF "$work/taken already holds files, left as it is" "$work/taken.log" || { cat "$work/taken.log"; exit 1; }
[ "$(ls -A "$work/taken")" = notes.txt ] && [ "$(cat "$work/taken/notes.txt")" = "keep me" ] ||
  { echo "the folder with files was changed"; ls -la "$work/taken"; exit 1; }
[ "$(find "$work" -maxdepth 1 -name '.new-production*')" = "" ] || { echo "a half production left behind"; exit 1; }

# The test's own model: a green slab 3 wide, 1.2 high and 0.4 deep.
python3 - "$work/slab.gltf" <<'PY'
import base64, json, struct, sys
half = (1.5, 0.6, 0.2)
faces = [((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)), ((0, 1, 0), (0, 0, 1), (1, 0, 0)),
         ((0, -1, 0), (1, 0, 0), (0, 0, 1)), ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (0, 1, 0), (1, 0, 0))]
positions, normals, indices = [], [], []
for f, (n, u, v) in enumerate(faces):
    for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        positions += [half[i] * (n[i] + a * u[i] + b * v[i]) for i in range(3)]
        normals += n
    indices += [4 * f + c for c in (0, 1, 2, 0, 2, 3)]
data = struct.pack("<72f", *positions) + struct.pack("<72f", *normals) + struct.pack("<36H", *indices)
gltf = {
    "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"name": "Slab", "mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "material": 0}]}],
    "materials": [{"name": "Green", "pbrMetallicRoughness": {"baseColorFactor": [0.1, 0.9, 0.2, 1.0]}}],
    "buffers": [{"byteLength": len(data), "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 288}, {"buffer": 0, "byteOffset": 288, "byteLength": 288},
                    {"buffer": 0, "byteOffset": 576, "byteLength": 72}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 24, "type": "VEC3", "min": [-1.5, -0.6, -0.2],
                   "max": [1.5, 0.6, 0.2]},
                  {"bufferView": 1, "componentType": 5126, "count": 24, "type": "VEC3"},
                  {"bufferView": 2, "componentType": 5123, "count": 36, "type": "SCALAR"}]}
open(sys.argv[1], "w").write(json.dumps(gltf))
PY
"$build/tools/import/halvane-import" "$work/slab.gltf" "$production/resources/objects/cube.obj" >"$work/import.log" 2>&1 ||
  { echo "halvane-import failed:"; cat "$work/import.log"; exit 1; }

# Two seconds, lossless, with the module's sound.
cd "$production" || exit 1
run_halvane --files --no-launcher --capture "$work/two.nut" --fps 10 --size 640x360 --to 0:2:0
expect_in_order "Captured 20 frames to $work/two.nut" "[Application End]"
if grep -q "not found" "$log"; then echo "a resource is missing:"; cat "$log"; exit 1; fi

# count_pixels FRAME X Y W H KIND: how many pixels of the rectangle are
# "light" (every channel above 200) or "green" (green 60 above red and blue).
count_pixels() {
  ffmpeg -loglevel error -i "$1" -vf "crop=$4:$5:$2:$3" -f rawvideo -pix_fmt rgb24 - | od -An -v -tu1 -w3 |
    awk -v kind="$6" '{ if (kind == "light" ? ($1 > 200 && $2 > 200 && $3 > 200) : ($2 > $1 + 60 && $2 > $3 + 60)) n++ }
      END { print n + 0 }'
}
ffmpeg -loglevel error -i "$work/two.nut" -vf "select=eq(n\,18)" -frames:v 1 "$work/frame.png"
[ "$(png_size "$work/frame.png")" = 640x360 ] || { echo "frame size $(png_size "$work/frame.png")"; exit 1; }
# The title's two lines, typed by 2 s, in the upper left; the model right of
# the middle, moving right; the frame's upper right corner stays dark.
title=$(count_pixels "$work/frame.png" 20 10 300 70 light)
model=$(count_pixels "$work/frame.png" 200 80 360 240 green)
corner=$(count_pixels "$work/frame.png" 560 0 80 60 light)
[ "$title" -gt 300 ] || { echo "no title in the upper left ($title light pixels)"; exit 1; }
[ "$model" -gt 2000 ] || { echo "the model does not show ($model green pixels)"; exit 1; }
[ "$corner" = 0 ] || { echo "the upper right corner is not dark ($corner light pixels)"; exit 1; }

# The module sounds through the capture.
volume=$(ffmpeg -nostats -i "$work/two.nut" -vn -af "atrim=0.2:1.9,volumedetect" -f null - 2>&1 |
  sed -n 's/.*mean_volume: \(-*[0-9.]*\) dB/\1/p')
awk -v v="${volume:--999}" 'BEGIN { exit !(v > -35) }' || { echo "the video has no sound (mean volume '$volume' dB)"; exit 1; }

# Packed, the production plays from its archive.
"$build/tools/pack/halvane-pack" resources.7z resources >"$work/pack.log" 2>&1 ||
  { echo "halvane-pack failed:"; cat "$work/pack.log"; exit 1; }
mv resources "$work/sources"
run_halvane --no-launcher --capture "$work/packed" --fps 2 --size 320x180 --to 0:1:0
expect_in_order "Captured 2 frames to $work/packed" "[Application End]"
echo "new production: ok"
