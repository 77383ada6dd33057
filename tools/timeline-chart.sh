#!/usr/bin/env bash
# Redraws docs/timeline-chart.svg, the README's picture of the show: the
# timeline chart of resources/tracks/timeline.txt with the demoscript's range
# and the song's loudness. Run it after changing the timeline, the script's
# instances or "system" block, or the score; it builds what it needs first.
#
#   tools/timeline-chart.sh [FILE.svg]      (default docs/timeline-chart.svg)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/timeline-chart.svg}
[[ $out = /* ]] || out="$PWD/$out"
[ -f "$root/build/build.ninja" ] || bash "$root/tools/build.sh"
cmake --build "$root/build" -j2 --target trackc halvane_content >/dev/null
cd "$root"
build/tools/trackc/trackc chart resources/tracks/timeline.txt resources/scripts/demoscript.txt "$out" \
  --music build/content/resources/music/halvane.ogg
echo "Timeline chart: $out"
