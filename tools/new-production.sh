#!/usr/bin/env bash
# A new production to start from: writes a small, complete production into
# DIR that plays with "cd DIR && halvane --files" and packs with
# halvane-pack. It shows a title typed over the frame, a picture fading in
# and out, and a model (a cube written here as glTF and brought in with
# halvane-import) turning under ObjectEffect, to a tracker module of its
# own. The README's chapter "Your own production" names every file.
#
#   tools/new-production.sh DIR
#
# DIR must be new or an empty folder: the script never writes over files.
# The production is made in a folder beside DIR and takes DIR's name only
# when it is whole. The tools come from build/ (HALVANE_BUILD names another
# build tree); the definition files from the source tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HALVANE_BUILD:-$root/build}
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

fail() {
  echo "new-production.sh: $*" >&2
  exit 1
}

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: tools/new-production.sh DIR   (a new or empty folder)" >&2
  exit 2
fi
dir=$1
[[ $dir = /* ]] || dir="$PWD/$dir"
[ "$dir" = / ] || dir=${dir%/}

# The tools the production is made with (the script works in another folder).
build=$(cd "$build" 2>/dev/null && pwd) || fail "no build tree ${HALVANE_BUILD:-$root/build}: run tools/build.sh first"
import="$build/tools/import/halvane-import"
forge="$build/tools/forge/halvane-forge"
trackc="$build/tools/trackc/trackc"
for tool in "$build/halvane" "$import" "$forge" "$trackc" "$build/tools/pack/halvane-pack"; do
  [ -x "$tool" ] || fail "no $tool: run tools/build.sh first (or set HALVANE_BUILD to a build tree)"
done
[ -f "$font" ] || fail "no font $font for the title's letters: install fonts-dejavu-core (tools/setup.sh)"

# Never over a user's work.
if [ -L "$dir" ]; then
  fail "$dir is a link: name a new or empty folder"
elif [ -e "$dir" ] && [ ! -d "$dir" ]; then
  fail "$dir exists and is no folder: name a new or empty folder"
elif [ -d "$dir" ] && [ -n "$(ls -A -- "$dir")" ]; then
  fail "$dir already holds files, left as it is: name a new or empty folder"
fi
parent=$(dirname -- "$dir")
mkdir -p -- "$parent" || fail "cannot make the folder $parent"
staging=$(mktemp -d "$parent/.new-production-XXXXXX") || fail "cannot write in $parent"
trap 'rm -rf -- "$staging"' EXIT
cd "$staging"
mkdir -p models resources/scripts resources/definitions resources/shaders resources/graphics resources/music \
  resources/objects resources/tracks

# ---- the model: a cube as glTF 2.0 text, its buffer inline as base64 ------

# float VALUE: one little-endian 32-bit float of -1, 0 or 1.
float() {
  case $1 in
    0) printf '\x00\x00\x00\x00' ;;
    1) printf '\x00\x00\x80\x3f' ;;
    -1) printf '\x00\x00\x80\xbf' ;;
  esac
}

# ushort VALUE: one little-endian 16-bit unsigned integer below 256.
ushort() {
  printf "\\x$(printf %02x "$1")\\x00"
}

# The six faces as normal, then the two directions along the face (their
# cross product is the normal, so each face winds counter-clockwise seen
# from outside).
faces=("1 0 0  0 1 0  0 0 1" "-1 0 0  0 0 1  0 1 0" "0 1 0  0 0 1  1 0 0"
  "0 -1 0  1 0 0  0 0 1" "0 0 1  1 0 0  0 1 0" "0 0 -1  0 1 0  1 0 0")
corners=("-1 -1" "1 -1" "1 1" "-1 1")

# The buffer: 24 positions (four corners a face), 24 normals, 36 indices.
cube_buffer() {
  local face corner n u v c i
  for face in "${faces[@]}"; do
    read -r -a n <<<"$face"
    u=("${n[@]:3:3}") v=("${n[@]:6:3}")
    for corner in "${corners[@]}"; do
      read -r -a c <<<"$corner"
      for i in 0 1 2; do float $((n[i] + c[0] * u[i] + c[1] * v[i])); done
    done
  done
  for face in "${faces[@]}"; do
    read -r -a n <<<"$face"
    for corner in "${corners[@]}"; do float "${n[0]}"; float "${n[1]}"; float "${n[2]}"; done
  done
  for face in 0 1 2 3 4 5; do
    for i in 0 1 2 0 2 3; do ushort $((4 * face + i)); done
  done
}

cat >models/cube.gltf <<EOF
{
  "asset": {"version": "2.0", "generator": "tools/new-production.sh"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Cube", "mesh": 0}],
  "meshes": [{"name": "Cube", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "material": 0}]}],
  "materials": [{"name": "Amber", "pbrMetallicRoughness": {"baseColorFactor": [1.0, 0.6, 0.15, 1.0]}}],
  "buffers": [{"byteLength": 648, "uri": "data:application/octet-stream;base64,$(cube_buffer | base64 -w0)"}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 288},
    {"buffer": 0, "byteOffset": 288, "byteLength": 288},
    {"buffer": 0, "byteOffset": 576, "byteLength": 72}
  ],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 24, "type": "VEC3", "min": [-1, -1, -1], "max": [1, 1, 1]},
    {"bufferView": 1, "componentType": 5126, "count": 24, "type": "VEC3"},
    {"bufferView": 2, "componentType": 5123, "count": 36, "type": "SCALAR"}
  ]
}
EOF
"$import" models/cube.gltf resources/objects/cube.obj >import.log 2>&1 ||
  { cat import.log >&2; fail "halvane-import could not bring in models/cube.gltf"; }
rm import.log

# ---- the picture, the title's font and the song ----------------------------
"$forge" picture sky_north resources/graphics/picture.png >/dev/null || fail "the forge could not paint the picture"
"$forge" font "$font" resources/graphics/font.png >/dev/null || fail "the forge could not make the font"
"$forge" module resources/music/song.mod >/dev/null || fail "the forge could not write the song"

# ---- the definitions: the demo reads one for every class it registers ------
cp "$root/resources/definitions/"*.def resources/definitions/ || fail "no definitions in $root/resources/definitions"

# ---- the shader pair: the picture layer and the lit model ------------------
cat >resources/shaders/starter.vert <<'EOF'
// The production's one shader pair: the picture layer and the lit model.
// The normal in view space, where the light's direction is given.
varying vec3 normal;

void main()
{
    normal = gl_NormalMatrix * gl_Normal;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
EOF
cat >resources/shaders/starter.frag <<'EOF'
// LAYER: the picture times the layer's colour, whose alpha fades it.
// Otherwise the model under the one light ObjectEffect sets (light 0): the
// material's colour, or with TEXTURED its picture, lit from the light's side
// and a little from everywhere.
varying vec3 normal;

#if defined(LAYER) || defined(TEXTURED)
uniform sampler2D texture;
#endif
#ifdef LAYER
uniform vec4 color;
#endif

const vec3 ambient = vec3(0.2, 0.2, 0.25);

void main()
{
#ifdef LAYER
    gl_FragColor = texture2D(texture, gl_TexCoord[0].st) * color;
#else
#ifdef TEXTURED
    vec3 surface = texture2D(texture, gl_TexCoord[0].st).rgb;
#else
    vec3 surface = gl_FrontMaterial.diffuse.rgb;
#endif
    float facing = max(dot(normalize(normal), normalize(gl_LightSource[0].position.xyz)), 0.0);
    gl_FragColor = vec4(surface * (ambient + gl_LightSource[0].diffuse.rgb * facing), 1.0);
#endif
}
EOF

# ---- the demoscript --------------------------------------------------------
cat >resources/scripts/demoscript.txt <<'EOF'
// A new production: a title, a picture and a turning model, 15 seconds to a
// tracker module. The timeline (when each shows, and how it moves) is in
// resources/tracks/timeline.txt.
{VKNDS1}

paths {
    definition = resources/definitions/;
    shaders = resources/shaders/;
    gfx = resources/graphics/;
    sound = resources/music/;
    tracks = resources/tracks/;
    object = resources/objects/;
}

system {
    start = 0:0:0;
    stop = 0:15:0;
    rowrate = 20;
}

screen {
    fullscreen = 0;
    width = 1280;
    height = 720;
    near = 1.0;
    far = 100.0;
}

sound {
    file = song.mod;
    play = 1;
}

// Programs: a name, then the shader pair's file name and its defines.
shaders {
    layer = starter, LAYER;
    lit = starter;
    lit_textured = starter, TEXTURED;
}

graphics {
    font = font.png;
    picture = picture.png;
}

objects {
    cube = cube.obj;
}

// The title, typed in the upper left ("|" starts a new line; lower case).
title*TextwriterEffect {
    text = my first production|made with vkn;
    position_x = -0.9;
    position_y = 0.9;
    boxsize_x = 1.8;
    boxsize_y = 1.8;
    color_r = 1.0;
    color_g = 0.95;
    color_b = 0.8;
}

// The picture, faded in and out by the layer program's colour.
picture*DisplayTexture {
    texture = graphics[picture];
    shader = layer;
    alphablend = true;
}

// The model, turned by the timeline's rot tracks.
model*ObjectEffect {
    object = cube;
    turn_speed = 0.0;
    elevation = 20.0;
    shader = lit;
    textured_shader = lit_textured;
}
EOF

# ---- the timeline ----------------------------------------------------------
cat >resources/tracks/timeline.txt <<'EOF'
# The timeline: rows at 20 a second (the script's rowrate), so row 100 is
# 5 seconds in. Compile it after a change (from the production's folder):
#   trackc compile resources/tracks/timeline.txt resources/tracks/ --script resources/scripts/demoscript.txt

# The model turns all the way through, one turn in 10 seconds, tipped
# forward; it moves right while the picture shows on the left.
instance model priority 0
  start 0
  stop 299
  track alpha
    0 linear 1
  track rot.x
    0 linear 20
  track rot.y
    0 linear 0
    200 linear 360
    300 linear 540
  track pos.x
    0 linear 0
    60 easeout 1.2
    200 easein 0
  track light.r
    0 linear 1
  track light.g
    0 linear 0.95
  track light.b
    0 linear 0.85

# The title types itself in the first two seconds and stays for ten.
instance title priority 1
  start 0
  stop 199
  track start
    0 linear 0
    40 linear 1

# The picture fades in from 3 to 5 seconds and out from 9 to 11.
instance picture priority 2
  start 60
  stop 220
  track alpha
    60 linear 0
    100 linear 1
    180 linear 1
    220 linear 0
  track pos.x
    60 linear -0.55
  track pos.z
    60 linear -0.5
  track size.x
    60 linear -0.7
  track size.y
    60 linear -0.7
EOF
"$trackc" compile resources/tracks/timeline.txt resources/tracks/ --script resources/scripts/demoscript.txt \
  >trackc.log 2>&1 || { cat trackc.log >&2; fail "trackc could not compile the timeline"; }
rm trackc.log

# The production takes its name (the rename takes the place of an empty
# folder only) with the folder mode the user's umask gives.
chmod -- "$(printf %o $((0777 & ~$(umask))))" "$staging"
mv -T -- "$staging" "$dir" 2>/dev/null || fail "$dir got files meanwhile, left as it is; nothing written"
trap - EXIT
echo "New production in $dir:"
echo "  cd \"$dir\" && \"$build/halvane\" --files                  # play it"
echo "  cd \"$dir\" && \"$build/tools/pack/halvane-pack\" resources.7z resources && \"$build/halvane\"   # pack and play the archive"
