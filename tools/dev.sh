#!/usr/bin/env bash
# The development mode: builds everything, lays out build/dev/resources the
# way the archive holds it, with links to the hand-written files of the
# source tree (so edits there show at once, and the timeline saved by a
# sync-tracker editor lands in resources/tracks/timeline.txt) and to the
# generated files of the build tree, then runs halvane --dev there.
# Extra arguments go to halvane, for example: tools/dev.sh --sync 127.0.0.1
#
# tools/dev.sh --layout only lays out build/dev/resources from the last build
# (no build, no demo), for halvane --files or --dev run in build/dev.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sources="$root/resources"
generated="$root/build/content/resources"
dev="$root/build/dev/resources"
layout_only=false
if [ "${1:-}" = "--layout" ]; then
  layout_only=true
  shift
  if [ $# -gt 0 ]; then
    echo "tools/dev.sh --layout takes no further arguments" >&2
    exit 2
  fi
  if [ ! -x "$root/build/halvane" ] || [ ! -d "$generated" ]; then
    echo "No build yet in $root/build: run tools/build.sh (or tools/dev.sh without --layout) first" >&2
    exit 1
  fi
else
  bash "$root/tools/build.sh"
fi
rm -rf "$dev"
mkdir -p "$dev"
# A folder only one tree has is linked whole (new files in it show up too);
# a folder both have gets a link per file.
for folder in $( (ls "$sources"; ls "$generated") | sort -u); do
  if [ -d "$sources/$folder" ] && [ -d "$generated/$folder" ]; then
    mkdir -p "$dev/$folder"
    for tree in "$sources" "$generated"; do
      for file in "$tree/$folder"/*; do ln -sfn "$file" "$dev/$folder/"; done
    done
  elif [ -d "$sources/$folder" ]; then
    ln -sfn "$sources/$folder" "$dev/$folder"
  else
    ln -sfn "$generated/$folder" "$dev/$folder"
  fi
done
if $layout_only; then
  echo "Laid out $dev; run the demo from its files with: cd $root/build/dev && ../halvane --files (or --dev)"
  exit 0
fi
cd "$root/build/dev"
exec ../halvane --dev "$@"
