#!/usr/bin/env bash
# Frame cost of the head-up display and the text writer at 1280x720, each
# alone, beside the cleared frame and a full-screen textured quad. Run from
# the repository after a full build (the forged font and picture and trackc
# come from the build tree); without a display it runs under Xvfb by itself:
#
#   bench/overlays/timedemo.sh build
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/lib.sh
source "$here/../../tools/lib.sh"
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/resources" "$work/"
cp -r "$here/../../resources/definitions" "$work/resources/"
mkdir -p "$work/resources/graphics" "$work/resources/tracks"
cp "$build/content/resources/graphics/sky_north.png" "$build/content/resources/graphics/font.png" \
  "$work/resources/graphics/"
"$build/tools/trackc/trackc" compile "$here/timeline.txt" "$work/resources/tracks/" >/dev/null
cd "$work"
display_command 1280x1024
software_rendering
for window in "cleared frame:0:0:0:0:4:0" "textured quad:0:4:0:0:8:0" "HUDEffect:0:8:0:0:12:0" \
  "TextwriterEffect:0:12:0:0:16:0"; do
  IFS=: read -r name m1 s1 ms1 m2 s2 ms2 <<<"$window"
  echo "== $name"
  "${display[@]}" "$build/halvane" --files --timedemo --size 1280x720 --fps 60 \
    --from "$m1:$s1:$ms1" --to "$m2:$s2:$ms2" | grep -E "^(Frames|Frame time)"
done
