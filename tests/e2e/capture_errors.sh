#!/usr/bin/env bash
# Bad options, ranges and paths stop a capture before anything is rendered,
# with a message and exit status 2; so does an existing video file without
# --overwrite. A capture cut short (Ctrl-C, ffmpeg dying) ends in order, says
# how many frames it wrote and leaves them usable; a video that ffmpeg did not
# complete is said to be incomplete, with ffmpeg's last lines. The status is
# 1 for a failed output and 128 + the signal for Ctrl-C.
set -u
HALVANE=$1 FIXTURES=$2 TRACKC=$3
source "$(dirname "$0")/lib/run.sh"
source "$(dirname "$0")/lib/capture.sh"
prepare_layer

# ends_with STATUS ARGS...: halvane ends in time with exit status STATUS; it
# runs with $run_path as its PATH.
run_path=$PATH
ends_with() {
  local expected=$1; shift
  log="$work/halvane.log"
  timeout 60 env PATH="$run_path" "$HALVANE" --files "$@" >"$log" 2>&1
  local status=$?
  [ $status -eq "$expected" ] || { echo "exit $status, not $expected, for: $*"; cat "$log"; exit 1; }
}

# refused MESSAGE ARGS...: halvane fails with status 2, prints MESSAGE, draws no frame.
refused() {
  local message=$1; shift
  ends_with 2 "$@"
  grep -qF -- "$message" "$log" || { echo "no '$message' for: $*"; cat "$log"; exit 1; }
  expect_absent "[Demo Init]"
}

refused "Unknown option '--frames-per-second'" --capture out --frames-per-second 10
refused "Malformed size '640by360'" --capture out --size 640by360
refused "Malformed time '0:1' for --to" --capture out --to 0:1
refused "Malformed frame rate '0'" --timedemo --fps 0
refused "Empty range" --capture out --from 0:2:0 --to 0:1:0
refused "is outside the demo, which runs from 0:00:000 to 0:03:000" --capture out --to 0:3:500
refused "is outside the demo" --timedemo --from 0:4:0 --to 0:5:0
touch plain_file
refused "Cannot write frames into 'plain_file/frames'" --capture plain_file/frames
refused "'no_such_dir' is not a writable directory" --capture no_such_dir/clip.mp4
refused "A video needs an even width and height" --capture clip.mp4 --size 321x180
[ ! -e out ] || [ -z "$(ls out)" ] || { echo "frames written by a refused capture"; exit 1; }

# A video container the capture does not write is not taken for a directory.
for name in clip.avi clip.MOV clip.gif; do
  refused "Cannot capture to '$name'" --capture "$name"
  grep -qF "a video ends .mp4, .mkv or .webm" "$log" || { echo "no list of containers"; cat "$log"; exit 1; }
  [ ! -e "$name" ] || { echo "$name was made"; exit 1; }
done

# Frames of an earlier capture are not overwritten in part: the directory is
# refused and left as it was.
mkdir -p earlier
touch earlier/frame000000.png earlier/frame000041.png
refused "The directory 'earlier' already holds frames of an earlier capture: remove them first" --capture earlier
[ "$(ls earlier | wc -l)" = 2 ] || { echo "the earlier frames were touched"; exit 1; }
mkdir -p unrelated
touch unrelated/notes.txt unrelated/frame.png unrelated/frame01x.png
ends_with 0 --capture unrelated --fps 2 --size 320x180 --to 0:1:0
[ -e unrelated/frame000001.png ] || { echo "no frames next to unrelated files"; cat "$log"; exit 1; }

# Without ffmpeg a video fails at once and points to frame directories.
mkdir -p empty_bin
run_path="$work/empty_bin" refused "capture numbered PNG frames into a directory instead" --capture clip.mp4
expect_absent "Run demo"

# ffmpeg dying mid-capture: the capture stops in order and says so.
mkdir -p dying_bin
printf '#!/bin/sh\nhead -c 500000 >/dev/null\nexit 1\n' >dying_bin/ffmpeg
chmod +x dying_bin/ffmpeg
run_path="$work/dying_bin:$PATH" ends_with 1 --capture clip.mp4 --fps 10 --size 320x180 music.txt
grep -qE "^Capture stopped \(ffmpeg stopped with exit code 1\): [1-3] of 30 frames written to clip.mp4$" "$log" ||
  { echo "ffmpeg took about 500,000 bytes (2 to 3 frames and the pipe's buffer):"; cat "$log"; exit 1; }
expect_in_order "[Demo Init]" "[Shutting Down]" "[Application End]"
rm -f clip.mp4

# fake_ffmpeg NAME SCRIPT: a directory NAME_bin holding an ffmpeg that runs SCRIPT.
fake_ffmpeg() {
  mkdir -p "$1_bin"
  printf '#!/bin/sh\n%s\n' "$2" >"$1_bin/ffmpeg"
  chmod +x "$1_bin/ffmpeg"
}

# incomplete NAME MESSAGE: the capture said MESSAGE and that NAME is
# incomplete, never that it captured it, and left no temporary file.
incomplete() {
  grep -qF -- "$2" "$log" || { echo "no '$2' for $1"; cat "$log"; exit 1; }
  expect_in_order "The video '$1' is incomplete: it may play up to where it stopped; capture again with --overwrite to replace it" \
    "[Application End]"
  ! grep -q "^Captured" "$log" || { echo "$1 was reported captured"; cat "$log"; exit 1; }
  [ -z "$(ls -A | grep '^\.partial-')" ] || { echo "a temporary file was left:"; ls -A; exit 1; }
}

# A video is done only when ffmpeg ends with status 0 and prints no error:
# ffmpeg 5 ends an MP4 on a full disk with status 0 after "Error closing
# file", a WebM with status 1; one killed leaves nothing that plays.
fake_ffmpeg full 'cat >/dev/null; echo "Error closing file out: No space left on device" >&2; exit 0'
fake_ffmpeg full_webm 'head -c 400000 >/dev/null; echo "av_interleaved_write_frame(): No space left on device" >&2; exit 1'
fake_ffmpeg killed 'head -c 400000 >/dev/null; kill -9 $$'
for case in "full clip.mp4 ffmpeg: Error closing file out: No space left on device" \
  "full_webm clip.webm ffmpeg: av_interleaved_write_frame(): No space left on device" \
  "killed clip.mp4 Capture stopped (ffmpeg stopped unexpectedly): "; do
  read -r bin name message <<<"$case"
  run_path="$work/${bin}_bin:$PATH" ends_with 1 --capture "$name" --fps 10 --size 320x180 --to 0:1:0 music.txt
  incomplete "$name" "$message"
  rm -f "$name"
done

# An existing video is kept unless --overwrite is given; a link at the name
# is replaced itself, its target never written; what is no file is refused.
printf 'an earlier video' >taken.mp4
refused "The file 'taken.mp4' already exists: add --overwrite to replace it, or capture to another name" \
  --capture taken.mp4
[ "$(cat taken.mp4)" = "an earlier video" ] || { echo "taken.mp4 was changed"; exit 1; }
printf 'the user'"'"'s notes' >notes.txt
ln -s notes.txt linked.mp4
ln -s /dev/full full.mp4
refused "The file 'linked.mp4' already exists" --capture linked.mp4
refused "The file 'full.mp4' already exists" --capture full.mp4
mkfifo fifo.mp4
refused "Cannot write the video 'fifo.mp4': it is there and not a file" --capture fifo.mp4 --overwrite
refused "Option --overwrite needs --capture" --timedemo --overwrite
for name in taken.mp4 linked.mp4 full.mp4; do
  ends_with 0 --capture "$name" --overwrite --fps 10 --size 320x180 --to 0:0:500 music.txt
  expect_in_order "Captured 5 frames to $name" "[Application End]"
  [ -f "$name" ] && [ ! -L "$name" ] || { echo "$name is not a new file"; ls -l; exit 1; }
  [ "$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$name")" = 5 ] ||
    { echo "$name does not hold the 5 frames"; exit 1; }
done
[ "$(cat notes.txt)" = "the user's notes" ] || { echo "the link's target was written"; exit 1; }
[ -c /dev/full ] || { echo "/dev/full was replaced"; exit 1; }

# An ffmpeg that stops reading stalls the capture: the first Ctrl-C cannot
# end it, the second kills ffmpeg and the capture ends with the signal's status.
fake_ffmpeg stalled 'exec sleep 120'
for signal in INT TERM; do
  log="$work/halvane.log"
  env PATH="$work/stalled_bin:$PATH" "$HALVANE" --files --capture stalled.mp4 --fps 10 --size 320x180 music.txt \
    >"$log" 2>&1 &
  pid=$!
  for i in $(seq 1 300); do grep -qxF "[Demo Init]" "$log" && break; sleep 0.1; done
  sleep 1
  kill -"$signal" $pid
  sleep 1
  kill -"$signal" $pid
  for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then kill -KILL $pid; echo "a second $signal did not end the capture"; cat "$log"; exit 1; fi
  wait $pid
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  [ $status -eq $expected ] || { echo "a stalled capture ended by $signal exited with $status, not $expected"; cat "$log"; exit 1; }
  incomplete stalled.mp4 "Capture stopped (ffmpeg stopped unexpectedly): 0 of 30 frames written to stalled.mp4"
  rm -f stalled.mp4
done

# A file-size limit fails the frame that crosses it like a full disk: the
# capture ends in order with status 1 instead of the process being killed.
# The log goes through a pipe, which the limit does not cut.
log="$work/halvane.log"
(ulimit -f 1; exec timeout 60 "$HALVANE" --files --capture limited --fps 10 --size 1280x720 2>&1) | cat >"$log"
status=${PIPESTATUS[0]}
[ "$status" -eq 1 ] || { echo "a capture over the file-size limit exited with $status, not 1"; cat "$log"; exit 1; }
grep -q "^Capture stopped" "$log" || { echo "no report of the failed write"; cat "$log"; exit 1; }
expect_in_order "[Shutting Down]" "[Application End]"

# Ctrl-C: the frames written so far are complete pictures, and counted.
log="$work/halvane.log"
"$HALVANE" --files --capture interrupted --fps 200 --size 320x180 >"$log" 2>&1 &
pid=$!
for i in $(seq 1 300); do
  [ "$(ls interrupted 2>/dev/null | wc -l)" -ge 5 ] && break
  sleep 0.1
done
kill -INT $pid
wait $pid
status=$?
[ $status -eq 130 ] || { echo "an interrupted capture exited with $status, not 130"; cat "$log"; exit 1; }
written=$(sed -n 's/^Capture stopped (interrupted): \([0-9]*\) of 600 frames written to interrupted$/\1/p' "$log")
[ -n "$written" ] || { echo "no interruption report"; cat "$log"; exit 1; }
[ "$written" -lt 600 ] && [ "$(ls interrupted | wc -l)" = "$written" ] ||
  { echo "reported $written frames, found $(ls interrupted | wc -l)"; exit 1; }
last=$(printf 'interrupted/frame%06d.png' $((written - 1)))
[ "$(png_size "$last")" = 320x180 ] && [ "$(colour_at "$last" 0 0)" = black ] || { echo "$last is broken"; exit 1; }
expect_in_order "[Shutting Down]" "[Application End]"
echo "capture errors: ok"
