#!/usr/bin/env bash
# Contact sheet: captures the demo at fixed demo times (one frame every 4 s by
# default) and tiles the frames into one PNG, each labelled with its time, so
# the whole show can be judged at a glance.
#
#   tools/contact-sheet.sh [-e SECONDS] [-f M:S:MS] [-t M:S:MS] [-c COLUMNS] [-o FILE.png]
#
# Needs a built tree (tools/build.sh) and ImageMagick's montage (installed
# here when missing). Runs under Xvfb when there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
every=4 from="" to="" columns=8 out="$root/build/contact-sheet.png"
while getopts "e:f:t:c:o:" option; do
  case $option in
    e) every=$OPTARG ;;
    f) from=$OPTARG ;;
    t) to=$OPTARG ;;
    c) columns=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '2,/^[^#]/s/^#$\|^# //p' "$0"; exit 2 ;;
  esac
done
[[ $every =~ ^[1-9][0-9]*$ && $columns =~ ^[1-9][0-9]*$ ]] || { echo "-e and -c take whole numbers from 1" >&2; exit 2; }
[ -x "$root/build/halvane" ] || { echo "No build/halvane: run tools/build.sh first" >&2; exit 1; }
command -v montage >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq imagemagick >/dev/null

frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
range=()
[ -n "$from" ] && range+=(--from "$from")
[ -n "$to" ] && range+=(--to "$to")
export SDL_AUDIODRIVER=dummy
capture=(./halvane --capture "$frames" --fps 1 --size 640x360 "${range[@]}")
cd "$root/build"
# The demo's log is kept aside and shown only when the capture fails.
log="$frames/halvane.log"
status=0
if [ -n "${DISPLAY:-}" ]; then
  "${capture[@]}" >"$log" 2>&1 || status=$?
else
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "${capture[@]}" >"$log" 2>&1 || status=$?
fi
if [ $status -ne 0 ]; then
  echo "The capture failed with exit status $status; the demo's last lines:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi

# Frame n shows the range start plus n seconds.
start_ms=0
if [ -n "$from" ]; then
  IFS=: read -r m s ms <<<"$from"
  start_ms=$(( (10#$m * 60 + 10#$s) * 1000 + 10#$ms ))
fi
tiles=()
n=0
for frame in "$frames"/frame*.png; do
  if (( n % every == 0 )); then
    seconds=$(( start_ms / 1000 + n ))
    tiles+=(-label "$(printf '%d:%02d' $((seconds / 60)) $((seconds % 60)))" "$frame")
  fi
  n=$((n + 1))
done
[ ${#tiles[@]} -gt 0 ] || { echo "The capture gave no frames" >&2; exit 1; }
montage "${tiles[@]}" -tile "${columns}x" -geometry 320x180+4+4 -background '#202020' -fill white \
  -pointsize 14 "$out"
echo "Contact sheet of $((${#tiles[@]} / 3)) frames: $out"
