#!/usr/bin/env bash
# Contact sheet: captures the demo at fixed demo times (one frame every 4 s by
# default) and tiles the frames into one PNG, each labelled with its time, so
# the whole show can be judged at a glance.
#
#   tools/contact-sheet.sh [-e SECONDS] [-f M:S:MS] [-t M:S:MS] [-c COLUMNS] [-o FILE.png] [-p FILE.html]
#
# -p also runs the timedemo over the same range (30 fps, 1280x720) and writes
# one HTML page holding the sheet, the frame-time chart, the timeline chart
# and the per-section table: the whole show, its timing and its cost.
# Relative paths of -o and -p are taken from the folder the script is started
# in. Needs a built tree and ImageMagick's montage (tools/build.sh installs
# both). Runs under Xvfb when there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/lib.sh
source "$root/tools/lib.sh"
every=4 from="" to="" columns=8 out="$root/build/contact-sheet.png" page=""
while getopts "e:f:t:c:o:p:" option; do
  case $option in
    e) every=$OPTARG ;;
    f) from=$OPTARG ;;
    t) to=$OPTARG ;;
    c) columns=$OPTARG ;;
    o) out=$OPTARG ;;
    p) page=$OPTARG ;;
    *) sed -n '2,/^[^#]/s/^#$\|^# //p' "$0"; exit 2 ;;
  esac
done
[[ $every =~ ^[1-9][0-9]*$ && $columns =~ ^[1-9][0-9]*$ ]] || { echo "-e and -c take whole numbers from 1" >&2; exit 2; }
[ -x "$root/build/halvane" ] || { echo "No build/halvane: run tools/build.sh first" >&2; exit 1; }
# The sheet's and the page's names are taken from where the script was started.
[[ $out = /* ]] || out="$PWD/$out"
[[ -z $page || $page = /* ]] || page="$PWD/$page"
command -v montage >/dev/null || { echo "No ImageMagick montage: run tools/setup.sh first" >&2; exit 1; }

frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
range=()
[ -n "$from" ] && range+=(--from "$from")
[ -n "$to" ] && range+=(--to "$to")
export SDL_AUDIODRIVER=dummy
capture=(./halvane --capture "$frames" --fps 1 --size 640x360 "${range[@]}")
cd "$root/build"
display_command 1280x1024
# The demo's log is kept aside and shown only when the capture fails.
log="$frames/halvane.log"
status=0
"${display[@]}" "${capture[@]}" >"$log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  echo "The capture failed with exit status $status; the demo's last lines:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi

# Frame n shows the range start plus n seconds.
start_ms=0
[ -z "$from" ] || start_ms=$(clock_ms "$from")
tiles=()
n=0
for frame in "$frames"/frame*.png; do
  if (( n % every == 0 )); then
    seconds=$(( start_ms / 1000 + n ))
    tiles+=(-label "$(minutes_text "$seconds")" "$frame")
  fi
  n=$((n + 1))
done
[ ${#tiles[@]} -gt 0 ] || { echo "The capture gave no frames" >&2; exit 1; }
# ImageMagick reads meaning into some file names ("png:x", "x[0]", "%d"): it
# writes a plain name, which then takes the user's.
# ImageMagick's default label font is a PostScript one that a plain Debian
# lacks; the labels use DejaVu Sans (fonts-dejavu-core) instead.
montage "${tiles[@]}" -tile "${columns}x" -geometry 320x180+4+4 -background '#202020' -fill white \
  -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 14 "$frames/sheet.png"
mv -f -- "$frames/sheet.png" "$out"
echo "Contact sheet of $((${#tiles[@]} / 3)) frames: $out"

[ -n "$page" ] || exit 0

# The page: the sheet as an embedded picture, both charts inline (their hover
# titles work there), the timedemo's summary and its per-section table.
escape_html() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g'; }
write_page() {
  local log=$1
  cat <<'HEAD'
<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Halvane: the show, its timing and its cost</title>
<style>
body { font-family: "DejaVu Sans", Verdana, sans-serif; margin: 24px; color: #303030; background: #fafafa; }
img, svg { display: block; max-width: 100%; height: auto; margin: 8px 0 24px; }
table { border-collapse: collapse; margin-bottom: 24px; }
th, td { padding: 3px 12px; border-bottom: 1px solid #ddd; text-align: right; }
th { background: #eceff3; }
</style></head><body>
<h1>Halvane: the show, its timing and its cost</h1>
HEAD
  echo "<pre>"
  grep -E '^(\[Timedemo\]|Stopped early|Frames:|Frame time|Frames per second)' "$log" | escape_html
  echo "</pre>"
  echo "<h2>Contact sheet</h2>"
  echo "<img alt=\"contact sheet\" src=\"data:image/png;base64,$(base64 -w0 "$out")\">"
  echo "<h2>Frame time</h2>"
  cat "$frames/frame-times.svg"
  echo "<h2>Per section</h2>"
  echo "<table><tr><th>section</th><th>median</th><th>fps</th><th>slowest second</th><th>its mean</th></tr>"
  timedemo_sections "$log" | while read -r section median fps slowest mean; do
    echo "<tr><td>$section</td><td>$median ms</td><td>$fps</td><td>$slowest</td><td>$mean ms</td></tr>"
  done
  echo "</table>"
  echo "<h2>Timeline</h2>"
  cat "$frames/timeline.svg"
  echo "</body></html>"
}

echo "Timing the show for the page (the timedemo at 30 fps)..."
"${display[@]}" ./halvane --timedemo --fps 30 --chart "$frames/frame-times.svg" "${range[@]}" >"$frames/timedemo.log" ||
  { echo "The timedemo failed:" >&2; tail -5 "$frames/timedemo.log" >&2; exit 1; }
song=()
[ -f content/resources/music/halvane.ogg ] && song=(--music content/resources/music/halvane.ogg)
tools/trackc/trackc chart "$root/resources/tracks/timeline.txt" "$root/resources/scripts/demoscript.txt" \
  "$frames/timeline.svg" "${song[@]}"
write_page "$frames/timedemo.log" >"$frames/page.html"
mv -f -- "$frames/page.html" "$page"
echo "Page with the sheet, both charts and the per-section table: $page"
