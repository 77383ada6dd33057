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
# With --sync the timeline is first exported as the editor's document
# (build/editor/timeline.rocket), unless that document changed since its last
# export (saved from the editor): then it is left alone, and the script says so.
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
while IFS= read -r folder; do
  if [ -d "$sources/$folder" ] && [ -d "$generated/$folder" ]; then
    mkdir -p "$dev/$folder"
    for tree in "$sources" "$generated"; do
      for file in "$tree/$folder"/*; do [ -e "$file" ] && ln -sfn -- "$file" "$dev/$folder/"; done
    done
  elif [ -d "$sources/$folder" ]; then
    ln -sfn "$sources/$folder" "$dev/$folder"
  else
    ln -sfn "$generated/$folder" "$dev/$folder"
  fi
done < <( (ls -- "$sources"; ls -- "$generated") | sort -u)
if $layout_only; then
  echo "Laid out $dev; run the demo from its files with: cd $root/build/dev && ../halvane --files (or --dev)"
  exit 0
fi

# The editor learns the timeline's keys only from a document it opened.
export_for_editor() {
  local document="$root/build/editor/timeline.rocket"
  local exported="$document.exported"  # the checksum of the last export
  mkdir -p "$(dirname "$document")"
  if [ -e "$document" ] && ! sha256sum --status -c "$exported" 2>/dev/null; then
    echo "dev.sh: $document changed since its last export: not overwritten."
    echo "  To take its keys into the timeline: build/tools/trackc/trackc editor-import $document resources/tracks/timeline.txt"
    echo "  To export the timeline again: delete it and run dev.sh --sync again."
    return
  fi
  if ! "$root/build/tools/trackc/trackc" editor-export "$sources/tracks/timeline.txt" \
    "$sources/scripts/demoscript.txt" "$document"; then
    echo "dev.sh: no document for the editor; the demo links all the same"
    return
  fi
  sha256sum "$document" > "$exported"
  echo "dev.sh: the timeline is in $document: open it in the editor (File > Open, or as its argument)"
  echo "  so that the editor shows the timeline's keys; Remote Export (Ctrl+E) saves them into the timeline."
}
for argument in "$@"; do
  if [ "$argument" = --sync ]; then export_for_editor; break; fi
done

cd "$root/build/dev"
exec ../halvane --dev "$@"
