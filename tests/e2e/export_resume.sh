#!/usr/bin/env bash
# tools/export-parallel.sh renders a failed or killed piece again alone, and
# after a failed run --resume renders only the pieces missing. A stand-in for
# halvane writes each piece (a test picture, one second) and dies when a mark
# file names its piece, so the test needs no renderer.
set -u
HALVANE=$1 FIXTURES=$2 TRACKC=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
exporter="$FIXTURES/../../tools/export-parallel.sh"
mkdir bin marks
touch bin/resources.7z
cat >bin/halvane <<'EOF'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do
  case $1 in
    --capture) out=$2; shift 2 ;;
    --from) from=$2; shift 2 ;;
    --fps) fps=$2; shift 2 ;;
    *) shift ;;
  esac
done
echo "starting $from"
echo "$from" >>"$MARKS/../starts.log"
if [ -e "$MARKS/$from" ]; then rm "$MARKS/$from"; kill -KILL $$; fi
ffmpeg -loglevel error -f lavfi -i "testsrc=s=64x64:r=$fps:d=1" -c:v utvideo -f nut "$out" || exit 1
echo "Frame $fps/$fps  $fps.0 fps  0:00 left" >&2
EOF
chmod +x bin/halvane
export MARKS=$work/marks

# export [OPTIONS...]: three pieces of one second into out.mp4, log in export.log.
export_pieces() {
  rm -f starts.log
  timeout 100 bash "$exporter" -n 3 --fps 10 --from 0:00:000 --to 0:03:000 --halvane bin/halvane "$@" out.mp4 \
    >export.log 2>&1
}
# The starts are counted in a file: GNU parallel may drop what a killed try printed.
starts() { grep -cx "$1" starts.log; }
frames() { ffprobe -loglevel error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 out.mp4; }

# A piece killed once is rendered again, the others once.
touch marks/0:01:000
export_pieces --retries 1 || { echo "the export with a retry failed:"; cat export.log; exit 1; }
[ "$(starts 0:00:000) $(starts 0:01:000) $(starts 0:02:000)" = "1 2 1" ] &&
  grep -qx "All pieces: 30 of 30 frames, 0 rendering, 3 of 3 done, 0:00 left" export.log &&
  [ "$(frames)" = 30 ] || { echo "unexpected retry:"; cat export.log; exit 1; }
[ -z "$(find . -name '.export-parallel.*')" ] || { echo "the pieces were left behind"; exit 1; }

# Without retries the run fails and keeps the pieces done; --resume with
# other options is refused, and with the same renders only the missing one.
rm out.mp4
touch marks/0:02:000
export_pieces --retries 0 && { echo "a failed piece went unnoticed:"; cat export.log; exit 1; }
grep -qxF "export-parallel: the pieces done are kept in $work/.export-parallel.out.mp4; the same command with --resume renders only the rest" export.log &&
  [ ! -e out.mp4 ] || { echo "unexpected failure:"; cat export.log; exit 1; }
export_pieces --resume --fps 5 && { echo "pieces of other options were resumed:"; cat export.log; exit 1; }
grep -q "were made with other options" export.log || { echo "unexpected refusal:"; cat export.log; exit 1; }
export_pieces --resume || { echo "the resumed export failed:"; cat export.log; exit 1; }
[ "$(starts 0:00:000) $(starts 0:01:000) $(starts 0:02:000)" = "0 0 1" ] && [ "$(frames)" = 30 ] ||
  { echo "unexpected resume:"; cat export.log; exit 1; }
[ -z "$(find . -name '.export-parallel.*')" ] || { echo "the pieces were left behind"; exit 1; }
echo "export retries and resume: ok"
