#!/usr/bin/env bash
# The split export's cost, measured on this machine as N machines would see
# it. A piece costs its start-up, its pre-roll (the show from the script's
# start up to the piece) and its own frames, so for N pieces
#   time ~ start-up + pre-roll + frames / N.
# One round: a capture of one frame (the start-up), a single capture of the
# range, then for each N the pieces of tools/export-parallel.sh -n N rendered
# one after another (never at once, so each has the machine to itself). Each
# halvane's processor time (its own and ffmpeg's, not Xvfb's) and wall time are
# taken; the rounds' medians are printed: the sum of the pieces' processor
# times against the single capture's, and the longest piece against
# single / N + start-up, both in processor time (which holds on a busy
# machine) and in wall time (which holds on a quiet one).
#
#   bench/split/run.sh [build directory]      (default: build)
#
# FROM and TO (M:S:MS, default 0:00:000 and 0:10:000) the range, FPS (30),
# SIZE (1280x720), PIECES ("4 8"), ROUNDS (3). Needs a full build (the show
# reads build/resources.7z); under Xvfb when there is no display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=tools/lib.sh
source "$here/../../tools/lib.sh"
build=$(cd "${1:-$root/build}" && pwd)
from=${FROM:-0:00:000} to=${TO:-0:10:000} fps=${FPS:-30} size=${SIZE:-1280x720}
rounds=${ROUNDS:-3}
[ -x "$build/halvane" ] && [ -f "$build/resources.7z" ] || { echo "no halvane and resources.7z in $build" >&2; exit 1; }
software_rendering
if [ -z "${DISPLAY:-}" ]; then
  xvfb_command 1920x1080
  exec "${xvfb[@]}" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A halvane that appends "FROM WALL USER SYSTEM" (seconds) to $work/times:
# the exporter runs it for each piece as it would run halvane.
cat >"$work/halvane" <<'WRAPPER'
#!/usr/bin/env bash
from="" arguments=("$@")
while [ $# -gt 0 ]; do [ "$1" = --from ] && from=$2; shift; done
began=$(date +%s.%N)
"$BENCH_HALVANE" "${arguments[@]}" || exit
ended=$(date +%s.%N)
# The children's line of times ("0m1.250s 0m0.120s"), from this shell: a
# subshell would count only its own children.
times >"$BENCH_TIMES.children"
tail -n 1 "$BENCH_TIMES.children" | sed -E 's/([0-9]+)m([0-9.]+)s/\1 \2/g' |
  awk -v from="$from" -v a="$began" -v b="$ended" '{ print from, b - a, $1 * 60 + $2, $3 * 60 + $4 }' >>"$BENCH_TIMES"
WRAPPER
chmod +x "$work/halvane"
export BENCH_HALVANE="$build/halvane" BENCH_TIMES="$work/times"

# capture ARGS...: one halvane of the wrapper in the build folder.
capture() {
  (cd "$build" && "$work/halvane" --capture "$work/capture.nut" --fps "$fps" --size "$size" "$@" >"$work/capture.log" 2>&1) ||
    { cat "$work/capture.log"; exit 1; }
  rm -f "$work/capture.nut"
}

# The frame after FROM at FPS (the one-frame capture's end).
one_frame=$(clock_after "$from" $((1000 / fps + 1)))

echo "Range $from to $to at $fps fps, $size, $rounds rounds; pieces one after another"
for ((round = 1; round <= rounds; round++)); do
  : >"$work/times"
  capture --from "$from" --to "$to"
  awk '{ print $2, $3 + $4 }' "$work/times" >>"$work/single"
  : >"$work/times"
  capture --from "$from" --to "$one_frame"
  awk '{ print $2, $3 + $4 }' "$work/times" >>"$work/startup"
  for n in ${PIECES:-4 8}; do
    : >"$work/times"
    "$root/tools/export-parallel.sh" -n "$n" -S 1/: --retries 0 --fps "$fps" --from "$from" --to "$to" \
      --halvane "$work/halvane" --dir "$build" "$work/split.mkv" -- --size "$size" >"$work/export.log" 2>&1 ||
      { cat "$work/export.log"; exit 1; }
    # The sum of the pieces' processor times, the longest wall and processor times.
    awk '{ cpu += $3 + $4; if ($2 > wall) wall = $2; if ($3 + $4 > most) most = $3 + $4 } END { print cpu, wall, most }' \
      "$work/times" >>"$work/split$n"
  done
  echo "round $round: start-up $(tail -n 1 "$work/startup"), single $(tail -n 1 "$work/single"),$(for n in ${PIECES:-4 8}; do
    echo -n " N=$n $(tail -n 1 "$work/split$n")"; done) (seconds: start-up and single wall, processor; N pieces' processor sum, longest wall, longest processor)"
done

column() { cut -d' ' -f"$1" "$2" | median; }
startup_wall=$(column 1 "$work/startup") startup_cpu=$(column 2 "$work/startup")
single_wall=$(column 1 "$work/single") single_cpu=$(column 2 "$work/single")
printf 'start-up (one frame): %.1f s, processor %.1f s\nsingle capture: %.1f s, processor %.1f s\n' \
  "$startup_wall" "$startup_cpu" "$single_wall" "$single_cpu"
for n in ${PIECES:-4 8}; do
  awk -v n="$n" -v cpu="$(column 1 "$work/split$n")" -v wall="$(column 2 "$work/split$n")" -v most="$(column 3 "$work/split$n")" \
    -v single_wall="$single_wall" -v single_cpu="$single_cpu" -v startup_wall="$startup_wall" -v startup_cpu="$startup_cpu" 'BEGIN {
    printf "N=%d: the pieces'"'"' processor time %.1f s = %.2f x the single capture'"'"'s (goal at most 1.15)\n", n, cpu, cpu / single_cpu
    printf "     the longest piece: processor %.1f s = %.2f x single / N + start-up (%.1f s); wall %.1f s = %.2f x (%.1f s)\n",
      most, most / (single_cpu / n + startup_cpu), single_cpu / n + startup_cpu,
      wall, wall / (single_wall / n + startup_wall), single_wall / n + startup_wall
    printf "     goal: the longest piece at most 1.25 x single / N + start-up: processor %.1f s, wall %.1f s\n",
      1.25 * single_cpu / n + startup_cpu, 1.25 * single_wall / n + startup_wall }'
done
