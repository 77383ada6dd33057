#!/usr/bin/env bash
# Frame cost of each full-screen pass at 1280x720, beside its floor (one
# plain full-screen textured quad): the timedemo of each two-second stretch
# of this fixture. Needs a build (tools/build.sh); under Xvfb when there is
# no display. Prints one line per effect: mean and median frame time in ms.
#
#   bench/passes/run.sh [build directory]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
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
run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24")
export LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE:-1} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
effects=(floor crossfade blend distort laplacian lens pixelate overlay fade)
printf '%-10s %9s %9s\n' effect "mean ms" "median ms"
for i in "${!effects[@]}"; do
  # The first frame of a stretch may still show the stretch before.
  from="0:$((2 * i)):100"
  to="0:$((2 * i + 1)):950"
  line=$("${run[@]}" "$build/halvane" --files --timedemo --size 1280x720 --fps 30 --from "$from" --to "$to" |
    grep '^Frame time')
  mean=$(sed -E 's/.*mean ([0-9.]+).*/\1/' <<<"$line")
  median=$(sed -E 's/.*median ([0-9.]+).*/\1/' <<<"$line")
  printf '%-10s %9s %9s\n' "${effects[$i]}" "$mean" "$median"
done
