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
echo "capture to video: ok"
