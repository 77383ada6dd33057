#!/usr/bin/env bash
# The show's frame time in floors, a measure that holds on a busy machine:
# in one go, the timedemo of the floor (this fixture: one full-screen layer
# and one full-screen blended layer over it at 1280x720), then for each
# build directory given the whole show's timedemo followed by the floor
# again. Each show is divided by the mean of the floors run just before and
# just after it; its median and every 16-second section's median are printed
# in floors. Two build directories (say main's and a branch's) give a paired
# comparison in one run: floor, show A, floor, show B, floor.
#
#   bench/ratio/run.sh [build directory ...]      (default: build)
#
# SIZE=1920x1080 sets the show's size (the floor stays 1280x720); FPS (30)
# its frame rate; FROM and TO (M:S:MS) a part of the show, for a machine too
# busy for the whole. The floors use the first build's binary. Needs full builds
# (tools/build.sh: the show reads build/resources.7z); under Xvfb when there
# is no display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=tools/lib.sh
source "$here/../../tools/lib.sh"
builds=()
for dir in "${@:-$root/build}"; do builds+=("$(cd "$dir" && pwd)"); done
size=${SIZE:-1280x720}
fps=${FPS:-30}
range=()
[ -z "${FROM:-}" ] || range+=(--from "$FROM")
[ -z "${TO:-}" ] || range+=(--to "$TO")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/floor/resources/graphics"
cp -r "$here/resources/scripts" "$work/floor/resources/"
cp -r "$root/resources/definitions" "$root/resources/shaders" "$work/floor/resources/"
for picture in sky_north sky_east; do
  cp "${builds[0]}/content/resources/graphics/$picture.png" "$work/floor/resources/graphics/"
done
"${builds[0]}/tools/trackc/trackc" compile "$here/timeline.txt" "$work/floor/resources/tracks/" >/dev/null
display_command 1920x1080
software_rendering

# One timedemo of the floor; prints its median.
floor() {
  (cd "$work/floor" && "${display[@]}" "${builds[0]}/halvane" --files --timedemo --size 1280x720 --fps "$fps" \
    --from 0:0:0 --to 0:4:0 >"$work/floor.txt")
  timedemo_median "$work/floor.txt"
}

# One timedemo of the whole show of a build into a report file.
show() {
  (cd "$1" && "${display[@]}" ./halvane --timedemo --size "$size" --fps "$fps" "${range[@]}" >"$2")
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

before=$(floor)
echo "floor: median $before ms"
for i in "${!builds[@]}"; do
  show "${builds[$i]}" "$work/show$i.txt"
  after=$(floor)
  echo "floor: median $after ms"
  base=$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.3f", (a + b) / 2 }')
  median=$(timedemo_median "$work/show$i.txt")
  echo "== ${builds[$i]} at $size, $fps fps (floor $base ms)"
  grep -E '^Frame time' "$work/show$i.txt"
  echo "show: median $median ms = $(ratio "$median" "$base") floors (goal 3.0)"
  echo "sections (goal 6.0 floors each):"
  timedemo_sections "$work/show$i.txt" |
    while read -r section ms _; do
      printf '  %s  %7.2f ms  %5s floors\n' "$section" "$ms" "$(ratio "$ms" "$base")"
    done
  before=$after
done
