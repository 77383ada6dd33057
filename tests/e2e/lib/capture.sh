# Helpers for the capture tests: the layer fixture's generated content and
# looks into captured pictures.

# prepare_layer: the layer fixture with its red picture, compiled tracks and
# a tone that starts at 0.5 s (for the script with music).
prepare_layer() {
  prepare_fixture layer
  mkdir -p resources/graphics resources/music resources/tracks
  ffmpeg -loglevel error -f lavfi -i color=c=red:s=4x4 -frames:v 1 resources/graphics/red.png
  ffmpeg -loglevel error -f lavfi -i "aevalsrc=if(gte(t\,0.5)\,0.8*sin(2*PI*440*t)\,0)|0:s=44100:d=3" \
    resources/music/late_tone.wav
  "$TRACKC" compile timeline.txt resources/tracks >/dev/null || { echo "trackc failed"; exit 1; }
}

# png_size FILE: "WIDTHxHEIGHT" from the picture's header.
png_size() {
  local bytes
  bytes=($(od -An -tu1 -j16 -N8 "$1"))
  echo "$(( (bytes[2] << 8) | bytes[3] ))x$(( (bytes[6] << 8) | bytes[7] ))"
}

# colour_at FILE X Y: "red", "black" or the "R G B" of one pixel, counted
# from the top left.
colour_at() {
  local rgb
  rgb=($(ffmpeg -loglevel error -i "$1" -vf "crop=1:1:$2:$3" -f rawvideo -pix_fmt rgb24 - | od -An -tu1))
  if [ "${rgb[0]:-0}" -gt 240 ] && [ "${rgb[1]:-255}" -lt 16 ] && [ "${rgb[2]:-255}" -lt 16 ]; then
    echo red
  elif [ "${rgb[0]:-255}" -lt 16 ] && [ "${rgb[1]:-255}" -lt 16 ] && [ "${rgb[2]:-255}" -lt 16 ]; then
    echo black
  else
    echo "${rgb[*]}"
  fi
}

# expect_colour FILE X Y COLOUR
expect_colour() {
  local got
  got=$(colour_at "$1" "$2" "$3")
  [ "$got" = "$4" ] || { echo "pixel ($2,$3) of $1 is '$got', expected '$4'"; exit 1; }
}

# prepare_clips: the clips fixture with its pictures, compiled tracks and a
# rising tone (for the script with music).
prepare_clips() {
  prepare_fixture clips
  mkdir -p resources/graphics resources/music resources/tracks
  ffmpeg -loglevel error -f lavfi -i testsrc=s=64x64 -frames:v 1 resources/graphics/pattern.png
  ffmpeg -loglevel error -f lavfi -i color=c=red:s=4x4 -frames:v 1 resources/graphics/red.png
  ffmpeg -loglevel error -f lavfi -i "aevalsrc=0.8*sin(2*PI*(200+400*t)*t)|0:s=44100:d=3" resources/music/tone.wav
  "$TRACKC" compile timeline.txt resources/tracks >/dev/null || { echo "trackc failed"; exit 1; }
}
