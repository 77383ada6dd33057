#!/usr/bin/env bash
# tools/export-parallel.sh renders pieces in parallel and joins them into the
# video a single capture makes: the same decoded pictures and sound, frame by
# frame. The clips fixture's frames depend on all frames before them, so a
# piece that did not start as the show does would show it.
set -u
HALVANE=$1 FIXTURES=$2 TRACKC=$3
source "$(dirname "$0")/lib/run.sh"
source "$(dirname "$0")/lib/capture.sh"
prepare_clips
export SDL_AUDIODRIVER=dummy

run_halvane --files --capture single.mp4 --fps 10 --size 320x180 music.txt
exporter="$FIXTURES/../../tools/export-parallel.sh"
timeout 120 bash "$exporter" -n 2 --fps 10 --script music.txt --halvane "$HALVANE" --dir . joined.mp4 \
  -- --files --size 320x180 >export.log 2>&1 || { echo "the export failed:"; cat export.log; exit 1; }
grep -q "^Rendering 0:00:000 to 0:03:000 at 10 fps in 2 pieces$" export.log &&
  grep -q "^piece 2:.Pre-roll: 0:00:000 to 0:01:000 (10 frames)" export.log &&
  grep -q "^Exported to $PWD/joined.mp4: " export.log || { echo "unexpected export log:"; cat export.log; exit 1; }

# checksums STREAM FILE [ffmpeg output options]: the size and checksum of
# each frame of the stream (v or a), in order.
checksums() {
  local stream=$1 file=$2
  shift 2
  ffmpeg -loglevel error -i "$file" -map "0:$stream" "$@" -f framemd5 - | grep -v '^#' | cut -d, -f5,6
}
# The pictures decoded; the sound as encoded (the single export's fragmented
# MP4 has no edit list for the encoder's priming, so its decoded sound and
# its times start 1,024 samples early).
checksums v single.mp4 >single.v
checksums v joined.mp4 >joined.v
checksums a single.mp4 -c copy >single.a
checksums a joined.mp4 -c copy >joined.a
for stream in v a; do
  [ -s single.$stream ] || { echo "no $stream frames in the single export"; exit 1; }
  cmp -s single.$stream joined.$stream || { echo "the joined $stream stream differs:"; diff single.$stream joined.$stream | head; exit 1; }
done
[ "$(wc -l <single.v)" = 30 ] || { echo "expected 30 frames:"; cat single.v; exit 1; }
[ -z "$(find . -name '.export-parallel.*')" ] || { echo "the pieces were left behind"; exit 1; }
echo "export in parallel: ok"
