#!/usr/bin/env bash
# Exports the demo to a video with several processes: the range is split at
# whole seconds after its start into N pieces, GNU parallel renders each
# piece with its own halvane (on this machine, or on others with -S) into a
# lossless .nut file, ffmpeg's concat demuxer joins them, and one encode makes
# the video with the music, with the settings of halvane's own .mp4 and .mkv.
# The pieces are on one frame grid and each pre-rolls from the script's
# start, so the video is frame for frame the one a single --capture makes.
# The pre-roll also means that a piece costs the time up to its end: on one
# machine more processes gain little, the gain comes from more machines.
#
#   tools/export-parallel.sh [options] OUTPUT.mp4|OUTPUT.mkv [-- HALVANE_OPTIONS...]
#
#   -n N            pieces and processes (default 2)
#   -S LOGINS       render on other machines too (GNU parallel's --sshlogin, for
#                   example ":,4/host2"); each needs the same build at the same
#                   path and must see the output's directory (a shared file system)
#   --fps N         frames per second (default 30)
#   --from M:S:MS   the range (default: the demoscript's start and stop)
#   --to M:S:MS
#   --script NAME   the demoscript in resources/scripts/ (default demoscript.txt)
#   --halvane PATH  the binary (default build/halvane); it runs in its own
#                   directory, or in --dir DIR
# HALVANE_OPTIONS go to every halvane (for example --size 1920x1080, --files).
# Without a display each halvane runs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() { sed -n '/^#   tools/,/^# Without/p' "$0" | sed 's/^# \{0,1\}//'; exit "${1:-2}"; }
fail() { echo "export-parallel: $*" >&2; exit 1; }

pieces=2 logins="" fps=30 from="" to="" script=demoscript.txt halvane="$root/build/halvane" dir=""
while [ $# -gt 0 ]; do
  case $1 in
    -n) pieces=${2:?}; shift 2 ;;
    -S) logins=${2:?}; shift 2 ;;
    --fps) fps=${2:?}; shift 2 ;;
    --from) from=${2:?}; shift 2 ;;
    --to) to=${2:?}; shift 2 ;;
    --script) script=${2:?}; shift 2 ;;
    --halvane) halvane=${2:?}; shift 2 ;;
    --dir) dir=${2:?}; shift 2 ;;
    -h|--help) usage 0 ;;
    --) shift; break ;;
    -*) echo "export-parallel: unknown option $1" >&2; usage ;;
    *) [ -z "${output:-}" ] || usage; output=$1; shift ;;
  esac
done
extra=("$@")
[ -n "${output:-}" ] || usage
case $output in
  *.mp4|*.mkv) ;;
  *) fail "the output must end .mp4 or .mkv, not '$output'" ;;
esac
[[ $pieces =~ ^[1-9][0-9]{0,2}$ ]] || fail "-n takes a number of pieces from 1 to 999, not '$pieces'"
command -v parallel >/dev/null || fail "GNU parallel is missing: tools/setup.sh installs it"
command -v ffmpeg >/dev/null || fail "ffmpeg is missing: tools/setup.sh installs it"
halvane=$(realpath "$halvane")
[ -x "$halvane" ] || fail "no halvane binary at $halvane (build it with tools/build.sh)"
dir=$(realpath "${dir:-$(dirname "$halvane")}")
output=$(realpath -m "$output")

# M:S:MS to milliseconds; empty for anything else.
milliseconds() {
  [[ $1 =~ ^([0-9]+):([0-9]+):([0-9]+)$ ]] || return 0
  echo $((10#${BASH_REMATCH[1]} * 60000 + 10#${BASH_REMATCH[2]} * 1000 + 10#${BASH_REMATCH[3]}))
}
# The demoscript's "system" value of a key (start or stop), as halvane reads it.
system_value() {
  local file=$dir/resources/scripts/$script
  [ -f "$file" ] || file=$root/resources/scripts/$script
  [ -f "$file" ] || fail "no demoscript $script to read the range from; give --from and --to"
  awk -v key="$1" '/^[ \t]*system[ \t]*\{/ { inside = 1; next }
    inside && /\}/ { exit }
    inside { line = $0; gsub(/[ \t;]/, "", line); split(line, kv, "="); if (kv[1] == key) { print kv[2]; exit } }' "$file"
}
start=$(milliseconds "${from:-$(system_value start)}")
stop=$(milliseconds "${to:-$(system_value stop)}")
[ -n "$start" ] && [ -n "$stop" ] && [ "$start" -lt "$stop" ] ||
  fail "no range to export (give --from and --to as M:S:MS)"

# Piece boundaries at whole seconds after the start, so each piece's music
# cut starts on the sample where the one before ended.
seconds=$(( (stop - start) / 1000 ))
[ "$pieces" -le "$seconds" ] || pieces=$(( seconds > 0 ? seconds : 1 ))
format() { printf '%d:%02d:%03d' $(($1 / 60000)) $(($1 / 1000 % 60)) $(($1 % 1000)); }
froms=() tos=()
for ((i = 0; i < pieces; i++)); do
  froms+=("$(format $((start + 1000 * (i * seconds / pieces))))")
  tos+=("$(format $((i + 1 < pieces ? start + 1000 * ((i + 1) * seconds / pieces) : stop)))")
done

work=$(mktemp -d "$(dirname "$output")/.export-parallel.XXXXXX")
trap 'rm -rf "$work"' EXIT
display=()
if [ -z "${DISPLAY:-}" ]; then
  export LIBGL_ALWAYS_SOFTWARE=1
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
remote=()
[ -z "$logins" ] || remote=(--sshlogin "$logins" --env LIBGL_ALWAYS_SOFTWARE)
demoscript=()
[ "$script" = demoscript.txt ] || demoscript=("$script")

began=$(date +%s.%N)
echo "Rendering $(format "$start") to $(format "$stop") at $fps fps in $pieces pieces"
# xvfb-run -a picks a free display number; starts a second apart do not race for one.
parallel -q --halt now,fail=1 --line-buffer --tagstring 'piece {#}:' --delay 1 -j "$pieces" --wd "$dir" \
  "${remote[@]}" "${display[@]}" "$halvane" --capture "$work/piece{#}.nut" --fps "$fps" --from {1} --to {2} \
  "${extra[@]}" "${demoscript[@]}" ::: "${froms[@]}" :::+ "${tos[@]}" ||
  fail "a piece failed (see its lines above)"
rendered=$(date +%s.%N)

for ((i = 1; i <= pieces; i++)); do echo "file 'piece$i.nut'"; done >"$work/pieces.txt"
# The pieces' RGB goes to the encoder as rgb24, as halvane's frames do.
ffmpeg -hide_banner -loglevel error -nostats -y -f concat -i "$work/pieces.txt" -map 0:v -map '0:a?' \
  -vf format=rgb24 -c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p -c:a aac -b:a 192k "file:$output" ||
  fail "joining the pieces failed"
ended=$(date +%s.%N)
awk -v out="$output" -v a="$began" -v b="$rendered" -v c="$ended" \
  'BEGIN { printf "Exported to %s: rendering %.1f s, joining and encoding %.1f s, %.1f s in all\n", out, b - a, c - b, c - a }'
