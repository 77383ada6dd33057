#!/usr/bin/env bash
# Capturing to a video with ffmpeg: the stream has one frame per step of the
# range and an audio stream of the same length, cut from the music in sync.
set -u
HALVANE=$1 FIXTURES=$2 TRACKC=$3
source "$(dirname "$0")/lib/run.sh"
source "$(dirname "$0")/lib/capture.sh"
prepare_layer

# stream_field FILE TYPE FIELD: one field of the first stream of a type.
stream_field() {
  ffprobe -v error -count_frames -select_streams "$2:0" -show_entries "stream=$3" -of default=nw=1:nk=1 "$1"
}

# mean_volume FILE START END: the audio's mean volume in dB over a stretch.
mean_volume() {
  ffmpeg -nostats -i "$1" -vn -af "atrim=$2:$3,volumedetect" -f null - 2>&1 |
    sed -n 's/.*mean_volume: \(-*[0-9.]*\) dB/\1/p'
}

for clip in clip.mp4 clip.webm; do
  run_halvane --files --capture "$clip" --fps 30 --size 320x180 --to 0:1:0 music.txt
  expect_in_order "Capturing 0:00:000 to 0:01:000 (30 frames at 30 fps) at 320x180 to $clip" \
    "Captured 30 frames to $clip" "[Application End]"
  [ "$(stream_field "$clip" v nb_read_frames)" = 30 ] || { echo "$clip: not 30 video frames"; exit 1; }
  [ "$(stream_field "$clip" v width)x$(stream_field "$clip" v height)" = 320x180 ] || { echo "$clip: size"; exit 1; }
  # The end of the last audio packet.
  duration=$(ffprobe -v error -select_streams a:0 -show_entries packet=pts_time,duration_time -of csv=p=0 "$clip" |
    awk -F, '$1 != "" { end = $1 + $2; if (end > last) last = end } END { printf "%.3f", last }')
  awk -v d="$duration" 'BEGIN { exit !(d > 0.95 && d < 1.08) }' || { echo "$clip: audio lasts $duration s"; exit 1; }
  # The tone starts at 0.5 s of demo time, so at 0.5 s of the video.
  quiet=$(mean_volume "$clip" 0.05 0.46) loud=$(mean_volume "$clip" 0.54 0.95)
  awk -v q="$quiet" -v l="$loud" 'BEGIN { exit !(q < -50 && l > -15) }' ||
    { echo "$clip: music out of sync (before 0.5 s: $quiet dB, after: $loud dB)"; exit 1; }
done

# From 0.5 s the tone plays from the first frame.
run_halvane --files --capture late.mkv --fps 30 --size 320x180 --from 0:0:500 --to 0:1:500 music.txt
[ "$(stream_field late.mkv v nb_read_frames)" = 30 ] || { echo "late.mkv: not 30 video frames"; exit 1; }
loud=$(mean_volume late.mkv 0.05 0.4)
awk -v l="$loud" 'BEGIN { exit !(l > -15) }' || { echo "late.mkv: no tone at its start ($loud dB)"; exit 1; }
# A tracker module reaches ffmpeg as the samples the demo plays: a ProTracker
# module (its name says .xm, its content decides) whose sine starts at row 4,
# 0.48 s, on the first channel, panned left.
python3 - resources/music/late_tone.xm <<'PY'
import math, sys
mod = bytearray(1084 + 1024)
mod[0:4] = b"tone"
mod[20:24] = b"sine"
mod[42:44] = (16).to_bytes(2, "big")             # 16 words
mod[45] = 64                                     # volume
mod[48:50] = (16).to_bytes(2, "big")             # looped over all 16 words
for n in range(1, 31):
    mod[20 + n * 30 + 28:20 + n * 30 + 30] = (1).to_bytes(2, "big")
mod[950], mod[951] = 1, 127
mod[1080:1084] = b"M.K."
row4 = 1084 + 4 * 16
mod[row4:row4 + 3] = bytes([0, 214, 0x10])       # sample 1 at period 214 (518 Hz)
mod[1084 + 31 * 16 + 2] = 0x0D                   # row 31 breaks to the end: 3.84 s
mod += bytes(round(100 * math.sin(2 * math.pi * i / 32)) & 0xFF for i in range(32))
open(sys.argv[1], "wb").write(mod)
PY
sed 's/late_tone.wav/late_tone.xm/' resources/scripts/music.txt > resources/scripts/module.txt
run_halvane --files --capture module.mkv --fps 30 --size 320x180 --to 0:1:0 module.txt
expect_in_order "Captured 30 frames to module.mkv" "[Application End]"
quiet=$(mean_volume module.mkv 0.05 0.44) loud=$(mean_volume module.mkv 0.54 0.95)
awk -v q="$quiet" -v l="$loud" 'BEGIN { exit !(q < -50 && l > -35) }' ||
  { echo "module.mkv: module out of sync or silent (before 0.48 s: $quiet dB, after: $loud dB)"; exit 1; }
echo "capture to video: ok"
