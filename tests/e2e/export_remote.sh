#!/usr/bin/env bash
# tools/export-parallel.sh -S renders the pieces on a host that shares no
# folder with this one and has no build: an sshd of the test's own on 127.0.0.1 lets
# a throwaway user in, whose home is empty. The binary, the resources and the
# options are sent there, the pieces come back, the join is the video a single
# capture makes, and the host's work folder is gone afterwards. The paths
# hold braces, spaces and a leading dash, which GNU parallel must not expand.
set -u
HALVANE=$1 FIXTURES=$2 TRACKC=$3
source "$(dirname "$0")/lib/run.sh"
source "$(dirname "$0")/lib/capture.sh"
source "$(dirname "$0")/lib/sshd.sh"
prepare_clips
trap 'stop_sshd; rm -rf "$work"' EXIT
start_sshd
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
exporter="$FIXTURES/../../tools/export-parallel.sh"

# A missing binary is named before the script ends.
bash "$exporter" --halvane "$work/none {}" x.mp4 >missing.log 2>&1
[ $? = 1 ] && grep -qxF "export-parallel: no halvane binary at $work/none {} (build it with tools/build.sh)" missing.log ||
  { echo "a missing binary was not named:"; cat missing.log; exit 1; }

run_halvane --files --capture single.mp4 --fps 10 --size 320x180 music.txt
mkdir -- "bin {} {.}" "out {.}"
ln -s -- "$HALVANE" "bin {} {.}/halvane"
export PARALLEL_SSH="ssh -F $ssh_dir/ssh_config"
# Both pieces go to the host: GNU parallel gives a piece to whichever host is
# ready first, and with this machine among the hosts its slot is often free
# again before the binary has reached the other, so which pieces the host
# gets would be left to chance.
joined="out {.}/-joined {}.mp4"
timeout 200 bash "$exporter" -n 2 -S 1/render --fps 10 --script music.txt --halvane "bin {} {.}/halvane" --dir . \
  "$joined" -- --files --size 320x180 >export.log 2>&1 || { echo "the export failed:"; cat export.log; exit 1; }
grep -qxF "Exported to $PWD/$joined: " <(sed 's/: rendering.*/: /' export.log) &&
  grep -q "^piece 1: rendered on render in " export.log &&
  grep -q "^piece 2: rendered on render in " export.log &&
  grep -q "^All pieces: 40 of 40 frames, 0 rendering, 2 of 2 done, 0:00 left$" export.log ||
  { echo "unexpected export log:"; cat export.log; exit 1; }

# The decoded pictures of both, frame by frame.
framemd5() { ffmpeg -loglevel error -i "$1" -map 0:v -f framemd5 - | grep -v '^#' | cut -d, -f5,6; }
framemd5 single.mp4 >single.v
framemd5 "$joined" >joined.v
[ "$(wc -l <single.v)" = 30 ] || { echo "expected 30 frames:"; cat single.v; exit 1; }
cmp -s single.v joined.v || { echo "the joined pictures differ:"; diff single.v joined.v | head; exit 1; }

# Nothing is left on the host but its key and the GL driver's shader cache
# (Mesa keeps it in ~/.cache for later runs), and nothing here.
left=$(find "$ssh_home" -mindepth 1 -not -path "$ssh_home/.ssh" -not -path "$ssh_home/.ssh/*" \
  -not -path "$ssh_home/.cache" -not -path "$ssh_home/.cache/mesa_shader_cache*")
[ -z "$left" ] || { echo "the host's work folder was left behind:"; echo "$left"; exit 1; }
[ -z "$(find . -name '.export-parallel.*')" ] || { echo "the pieces were left behind"; exit 1; }
echo "export on another host: ok"
