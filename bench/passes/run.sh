#!/usr/bin/env bash
# Frame cost of each full-screen pass at 1280x720, beside its floor (one
# plain full-screen textured quad): the timedemo of each two-second stretch
# of this fixture. Needs a build (tools/build.sh); under Xvfb when there is
# no display. Prints one line per effect: its median frame time in ms, the
# lowest of ROUNDS runs (3 by default), and that time over the floor's; then
# the processor time per frame (user + system of all threads, less a run of
# one frame that pays the start-up), which other load on the machine moves
# far less than the frame time, and that over the floor's.
#
#   bench/passes/run.sh [build directory]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=tools/lib.sh
source "$here/../../tools/lib.sh"
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/resources" "$work/"
cp -r "$root/resources/definitions" "$root/resources/shaders" "$work/resources/"
mkdir -p "$work/resources/graphics"
for picture in sky_north hstripes noise broadcast_frame; do
  cp "$build/content/resources/graphics/$picture.png" "$work/resources/graphics/"
done
"$build/tools/trackc/trackc" compile "$here/timeline.txt" "$work/resources/tracks/" >/dev/null
cd "$work"
display_command 1280x1024
software_rendering
effects=(floor crossfade blend distort laplacian lens pixelate overlay fade)
rounds=${ROUNDS:-3}
# One timedemo of a stretch: its median frame time.
median_of() {
  "${display[@]}" "$build/halvane" --files --timedemo --size 1280x720 --fps 30 --from "$1" --to "$2" | timedemo_median -
}
# Processor seconds (user + system) of one timedemo of a stretch.
cpu_of() {
  /usr/bin/time -f '%U %S' "${display[@]}" "$build/halvane" --files --timedemo --size 1280x720 --fps 30 --from "$1" --to "$2" 2>&1 >/dev/null |
    tail -n 1 | awk '{ print $1 + $2 }'
}
frames=56
echo "median frame time in ms, the lowest of $rounds runs (other load on the machine only adds);"
echo "processor ms per frame, the lowest of $rounds runs"
printf '%-10s %9s %9s %9s %9s\n' effect "ms" "x floor" "cpu ms" "x floor"
floor=""
cpuFloor=""
for i in "${!effects[@]}"; do
  # The first frame of a stretch may still show the stretch before.
  from="0:$((2 * i)):100"
  to="0:$((2 * i + 1)):950"
  best=""
  bestCpu=""
  for ((round = 0; round < rounds; ++round)); do
    ms=$(median_of "$from" "$to")
    if [ -z "$best" ] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$ms; fi
    # The stretch less its first frame alone: $frames frames of the pass.
    cpu=$(awk -v a="$(cpu_of "$from" "$to")" -v b="$(cpu_of "$from" "0:$((2 * i)):130")" -v n="$frames" \
      'BEGIN { printf "%.2f", (a - b) * 1000 / n }')
    if [ -z "$bestCpu" ] || awk -v a="$cpu" -v b="$bestCpu" 'BEGIN { exit !(a < b) }'; then bestCpu=$cpu; fi
  done
  [ -n "$floor" ] || floor=$best
  [ -n "$cpuFloor" ] || cpuFloor=$bestCpu
  printf '%-10s %9s %9s %9s %9s\n' "${effects[$i]}" "$best" "$(awk -v a="$best" -v b="$floor" 'BEGIN { printf "%.1f", a / b }')" \
    "$bestCpu" "$(awk -v a="$bestCpu" -v b="$cpuFloor" 'BEGIN { printf "%.1f", a / b }')"
done
