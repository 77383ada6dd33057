#!/usr/bin/env bash
# Exports the demo to a video with several processes: the range is split at
# whole seconds after its start into N pieces, GNU parallel renders each
# piece with its own halvane (on this machine, or on others with -S) into a
# lossless .nut file, ffmpeg's concat demuxer joins them, and one encode makes
# the video with the music, with the settings of halvane's own .mp4 and .mkv.
# The pieces are on one frame grid and each pre-rolls from the script's
# start, so the video is frame for frame the one a single --capture makes.
# A piece costs its start-up, its pre-roll and its own frames.
#
#   tools/export-parallel.sh [options] OUTPUT.mp4|OUTPUT.mkv [-- HALVANE_OPTIONS...]
#
#   -n N            pieces (default 2)
#   -S LOGINS       render on other machines too (GNU parallel's --sshlogin,
#                   for example "1/:,2/host2": this machine renders one piece
#                   at a time, host2 two). The binary and the resources are
#                   sent to each host, its pieces fetched back and its work
#                   folder removed; a host needs no build, only the packages
#                   the README names.
#   --retries N     render a failed piece again up to N times, on another
#                   host where there is one (default 2)
#   --resume        go on with the pieces that an interrupted or failed run
#                   of the same command left, rendering only the rest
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
# shellcheck source=tools/lib.sh
source "$root/tools/lib.sh"

usage() { sed -n '/^#   tools/,/^# Without/p' "$0" | sed 's/^# \{0,1\}//'; exit "${1:-2}"; }
fail() { echo "export-parallel: $*" >&2; exit 1; }

pieces=2 logins="" retries=2 resume=0 fps=30 from="" to="" script=demoscript.txt halvane="$root/build/halvane" dir=""
while [ $# -gt 0 ]; do
  case $1 in
    -n) pieces=${2:?}; shift 2 ;;
    -S) logins=${2:?}; shift 2 ;;
    --retries) retries=${2:?}; shift 2 ;;
    --resume) resume=1; shift ;;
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
[[ $retries =~ ^[0-9]{1,2}$ ]] || fail "--retries takes a number from 0 to 99, not '$retries'"
command -v parallel >/dev/null || fail "GNU parallel is missing: tools/setup.sh installs it"
command -v ffmpeg >/dev/null || fail "ffmpeg is missing: tools/setup.sh installs it"
[ -z "$logins" ] || command -v rsync >/dev/null || fail "rsync is missing (it sends the files to other hosts): tools/setup.sh installs it"
# Paths given relative are taken from the caller's folder.
[ -f "$halvane" ] && [ -x "$halvane" ] || fail "no halvane binary at $halvane (build it with tools/build.sh)"
halvane=$(realpath -- "$halvane")
dir=$(realpath -m -- "${dir:-$(dirname -- "$halvane")}")
[ -d "$dir" ] || fail "no folder $dir to run halvane in"
output=$(realpath -m -- "$output")
[ -d "$(dirname -- "$output")" ] || fail "no folder $(dirname -- "$output") for the output"

# The demoscript's "system" value of a key (start or stop), as halvane reads it.
system_value() {
  local file=$dir/resources/scripts/$script
  [ -f "$file" ] || file=$root/resources/scripts/$script
  [ -f "$file" ] || fail "no demoscript $script to read the range from; give --from and --to"
  awk -v key="$1" '/^[ \t]*system[ \t]*\{/ { inside = 1; next }
    inside && /\}/ { exit }
    inside { line = $0; gsub(/[ \t;]/, "", line); split(line, kv, "="); if (kv[1] == key) { print kv[2]; exit } }' "$file"
}
start=$(clock_ms "${from:-$(system_value start)}")
stop=$(clock_ms "${to:-$(system_value stop)}")
[ -n "$start" ] && [ -n "$stop" ] && [ "$start" -lt "$stop" ] ||
  fail "no range to export (give --from and --to as M:S:MS)"

# Piece boundaries at whole seconds after the start, so each piece's music
# cut starts on the sample where the one before ended.
seconds=$(( (stop - start) / 1000 ))
[ "$pieces" -le "$seconds" ] || pieces=$(( seconds > 0 ? seconds : 1 ))
froms=() tos=()
for ((i = 0; i < pieces; i++)); do
  froms+=("$(clock_text $((start + 1000 * (i * seconds / pieces))))")
  tos+=("$(clock_text $((i + 1 < pieces ? start + 1000 * ((i + 1) * seconds / pieces) : stop)))")
done

# What halvane runs in: the archive, or with --files the resources folder.
uses_files=0
for option in "${extra[@]}"; do [ "$option" != --files ] || uses_files=1; done
if [ $uses_files = 1 ]; then
  resources=resources
  [ -d "$dir/resources" ] || fail "no resources folder in $dir for --files"
else
  resources=resources.7z
  [ -f "$dir/resources.7z" ] || fail "no resources.7z in $dir to send with the binary (run halvane where it has one, or give --dir)"
fi

# The work folder beside the output keeps the pieces until the video is made,
# and after a failure for --resume. What made them is written in it, so that
# --resume never joins pieces made with other options, binary or archive.
work="$(dirname -- "$output")/.export-parallel.$(basename -- "$output")"
# The hosts and retries may change between runs; what the pictures depend on may not.
signature=$(printf '%q ' "$pieces" "$fps" "${froms[@]}" "${tos[@]}" "$script" "$dir" "${extra[@]}"; echo
  stat -L -c '%n %s %Y' -- "$halvane" "$dir/$resources")
if [ $resume = 1 ]; then
  [ -f "$work/made-by" ] || fail "no pieces of an earlier run in $work to resume"
  [ "$(cat "$work/made-by")" = "$signature" ] ||
    fail "the pieces in $work were made with other options, another binary or another archive: run without --resume to start again"
else
  if [ -e "$work" ]; then
    echo "export-parallel: removing the pieces of an earlier run in $work (--resume goes on with them)" >&2
    rm -rf -- "$work"
  fi
  mkdir -- "$work"
  echo "$signature" >"$work/made-by"
fi
cd -- "$work"

# The pieces' folder: each host runs the pieces in a folder of this name (in
# its login folder for other hosts), beside halvane, its resources and its
# options, which are sent there before its first piece. The name is ours and
# new for each export, so that two exports on one host stay apart, and GNU
# parallel, which expands {} and the like in its arguments, finds none in it.
if [ $resume = 0 ]; then
  stage=.halvane-export-$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')
  mkdir "$stage"
  ln -s -- "$halvane" "$stage/halvane"
  ln -s -- "$dir/$resources" "$stage/$resources"
  demoscript=()
  [ "$script" = demoscript.txt ] || demoscript=("$script")
  printf '%s\0' --fps "$fps" "${extra[@]}" "${demoscript[@]}" >"$stage/options"
else
  stage=$(find . -maxdepth 1 -name '.halvane-export-*' -printf '%f\n')
  [ -f "$stage/options" ] || fail "no pieces' folder in $work to resume"
fi

# One piece: rendered into piece<N>.nut in the pieces' folder, under Xvfb
# where the host has no display. The functions that decide it go along in
# the command, as a host has no tools/lib.sh.
piece="$(declare -f xvfb_command display_command)"'
rm -f "piece$1.nut"
mapfile -d "" -t options <options || exit 1
display_command 1280x1024
exec "${display[@]}" ./halvane --capture "piece$1.nut" --from "$2" --to "$3" "${options[@]}"'

jobs=(-j "$pieces")
if [ -n "$logins" ]; then
  # Another host draws with the software renderer under Xvfb; so do the
  # pieces here, or the join would mix two renderers' pictures.
  export LIBGL_ALWAYS_SOFTWARE=1
  # A host's slots are the number before its "/" (its cores without one).
  jobs=(-j 100% --sshlogin "$logins" --workdir "$stage" --basefile "$stage/./halvane"
    --basefile "$stage/./$resources" --basefile "$stage/./options" --return "$stage/./piece{#}.nut" --cleanup)
  # The sanitizer build's settings too, where the test suite sets them.
  for variable in LIBGL_ALWAYS_SOFTWARE SDL_AUDIODRIVER LP_NUM_THREADS ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS \
    LD_PRELOAD; do
    [ -z "${!variable:-}" ] || jobs+=(--env "$variable")
  done
  # The links to the binary and the resources are sent as the files they name.
  export PARALLEL_RSYNC_OPTS=${PARALLEL_RSYNC_OPTS:--rLDzR}
else
  jobs+=(--workdir "$stage")
fi
resuming=()
[ $resume = 0 ] || resuming=(--resume-failed)

# The other hosts' pieces' folders go at the end, whatever happened: GNU
# parallel's --cleanup removes the files it sent and fetched, but not the
# resources folder that --files sends. It runs once on each host, from an
# empty folder here, so that this machine's pieces stay.
clean_hosts() {
  [ -n "$logins" ] || return 0
  mkdir -p "$work/empty"
  (cd "$work/empty" && parallel --nonall --sshlogin "$logins" -q rm -rf -- "$stage") ||
    echo "export-parallel: the folder $stage may be left on a host" >&2
}

kept() {
  clean_hosts
  [ -n "$(find . -name 'piece*.nut' -size +0)" ] || { cd /; rm -rf -- "$work"; return; }
  echo "export-parallel: the pieces done are kept in $work; the same command with --resume renders only the rest" >&2
}

trap 'kept; fail "interrupted"' INT TERM
began=$(date +%s.%N)
echo "Rendering $(clock_text "$start") to $(clock_text "$stop") at $fps fps in $pieces pieces"
# xvfb-run -a picks a free display number; starts a second apart do not race for one.
set +e
parallel -q --halt soon,fail=1 --retries $((retries + 1)) --joblog jobs.log "${resuming[@]}" --line-buffer \
  --tagstring 'piece {#}:' --delay 1 "${jobs[@]}" bash -c "$piece" piece {#} {1} {2} \
  ::: "${froms[@]}" :::+ "${tos[@]}" 2>&1 | awk -v terminal="$([ -t 1 ] && echo 1 || echo 0)" -v pieces="$pieces" -f "$root/tools/export-progress.awk"
statuses=("${PIPESTATUS[@]}")
set -e
[ "${statuses[0]}" = 0 ] || { kept; fail "a piece failed (see its lines above)"; }
missing=()
for ((i = 1; i <= pieces; i++)); do [ -s "$stage/piece$i.nut" ] || missing+=("$i"); done
[ ${#missing[@]} = 0 ] || { kept; fail "no file came back for piece ${missing[*]}"; }
rendered=$(date +%s.%N)
# Which host rendered each piece and how long it took, from the job log.
tail -n +2 jobs.log | sort -n -k1,1 -s |
  awk -F'\t' '$7 == 0 { printf "piece %d: rendered on %s in %.1f s\n", $1, $2 == ":" ? "this machine" : $2, $4 }'

for ((i = 1; i <= pieces; i++)); do echo "file 'piece$i.nut'"; done >"$stage/pieces.txt"
# The pieces' RGB goes to the encoder as rgb24, as halvane's frames do.
ffmpeg -hide_banner -loglevel error -nostats -y -f concat -i "$stage/pieces.txt" -map 0:v -map '0:a?' \
  -vf format=rgb24 -c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p -c:a aac -b:a 192k "file:$output" ||
  { kept; fail "joining the pieces failed"; }
ended=$(date +%s.%N)
clean_hosts
cd /
rm -rf -- "$work"
awk -v out="$output" -v a="$began" -v b="$rendered" -v c="$ended" \
  'BEGIN { printf "Exported to %s: rendering %.1f s, joining and encoding %.1f s, %.1f s in all\n", out, b - a, c - b, c - a }'
