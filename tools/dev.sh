#!/usr/bin/env bash
# The development mode: builds everything, lays out build/dev/resources the
# way the archive holds it, with links to the hand-written files of the
# source tree (so edits there show at once, and the timeline saved by a
# sync-tracker editor lands in resources/tracks/timeline.txt) and to the
# generated files of the build tree, then runs halvane --dev there.
# Extra arguments go to halvane, for example: tools/dev.sh --sync 127.0.0.1
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh"
sources="$root/resources"
generated="$root/build/content/resources"
dev="$root/build/dev/resources"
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
cd "$root/build/dev"
exec ../halvane --dev "$@"
