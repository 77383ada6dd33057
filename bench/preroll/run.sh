#!/usr/bin/env bash
# What a pre-rolled second costs against a drawn one, as a ratio measured in
# one go: for each round, the timedemo of a few frames at the show's start
# (the start-up), the show drawn from its start up to AT, and the same few
# frames at AT after a pre-roll from the start. The pre-roll's cost is the
# third run less the first, the drawn cost the second less the first; both
# cover the same frames. Prints each round's wall and processor times and the
# median ratio of three rounds (ROUNDS sets another count).
#
#   bench/preroll/run.sh [build directory]      (default: build)
#
# AT (M:S:MS, default 1:10:0), SIZE (1280x720) and FPS (30) set the range.
# Needs a full build (the show reads build/resources.7z); under Xvfb when
# there is no display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/lib.sh
source "$here/../../tools/lib.sh"
build=$(cd "${1:-$here/../../build}" && pwd)
at=${AT:-1:10:0}
size=${SIZE:-1280x720}
fps=${FPS:-30}
rounds=${ROUNDS:-3}
display_command 1920x1080
software_rendering
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Wall and processor seconds of one timedemo: "wall cpu".
timed() {
  local TIMEFORMAT='%R %U %S'
  { time (cd "$build" && "${display[@]}" ./halvane --timedemo --size "$size" --fps "$fps" --from "$1" --to "$2" \
    >"$log" 2>&1); } 2>&1 | awk '{ printf "%.2f %.2f", $1, $2 + $3 }'
}

ratio() { awk -v a="$1" -v b="$2" -v c="$3" 'BEGIN { printf "%.3f", (c - a) / (b - a) }'; }

echo "pre-roll 0:0:0 to $at against the same frames drawn, $size at $fps fps, $rounds rounds"
walls=() cpus=()
for ((i = 1; i <= rounds; ++i)); do
  read -r startWall startCpu <<<"$(timed 0:0:0 0:0:100)"
  read -r drawnWall drawnCpu <<<"$(timed 0:0:0 "$at")"
  # 100 ms: three frames at 30 fps.
  read -r preWall preCpu <<<"$(timed "$at" "$(clock_after "$at" 100)")"
  grep -q "^Pre-roll: " "$log" || { echo "the last run did not pre-roll:"; cat "$log"; exit 1; }
  walls+=("$(ratio "$startWall" "$drawnWall" "$preWall")")
  cpus+=("$(ratio "$startCpu" "$drawnCpu" "$preCpu")")
  printf 'round %d: start-up %s s (cpu %s), drawn %s s (cpu %s), pre-rolled %s s (cpu %s): ratio %s wall, %s cpu\n' \
    "$i" "$startWall" "$startCpu" "$drawnWall" "$drawnCpu" "$preWall" "$preCpu" "${walls[-1]}" "${cpus[-1]}"
done
echo "median ratio: $(printf '%s\n' "${walls[@]}" | median) wall, $(printf '%s\n' "${cpus[@]}" | median) cpu (goal 0.10)"
