#!/usr/bin/env bash
# trackc editor-export and editor-import on files: the editor's save is
# merged with the hand edits made on disk since the export, against the base
# the export left beside the document; whatever cannot be taken is named and
# makes the status 1, and the timeline is never replaced by a bad document
# nor written through a device, a FIFO or a read-only file.
set -u
TRACKC=$1
script=$2   # stops at 0:40, row 800
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "$1"; cat out.txt 2>/dev/null; cat timeline.txt 2>/dev/null; exit 1; }

# import_expecting STATUS TEXT: imports show.rocket into timeline.txt; the
# status and a line of its output must be these.
import_expecting() {
  timeout 10 "$TRACKC" editor-import show.rocket timeline.txt >out.txt 2>&1
  local status=$?
  [ $status -eq "$1" ] || fail "editor-import exited with $status, not $1"
  grep -qF -- "$2" out.txt || fail "editor-import did not say: $2"
}

document() {  # the editor's save: <track> elements as arguments
  { echo '<sync rows="801">'; echo '  <tracks>'; printf '    %s\n' "$@"; echo '  </tracks>'; echo '</sync>'; } > show.rocket
}

timeline='# by hand\ninstance varkona priority 0\n  start 0 screen\n  stop 10\n  track size.y\n    0 linear 0\n    4 hold 4\n'
printf "$timeline" > timeline.txt
"$TRACKC" editor-export timeline.txt $script show.rocket || fail "export failed"
[ -f show.rocket.base ] || fail "no base beside the document"
sed -i 's/4 hold 4/4 hold 6/' timeline.txt   # a hand edit after the export
kept=$(cat timeline.txt)

# A new track, and a new key after its instance's last: each under its own
# track; the hand edit the editor did not touch stays.
document '<track name="varkona:pos.y"><key row="5" value="2" interpolation="1"/></track>' \
  '<track name="varkona:size.y"><key row="0" value="0" interpolation="1"/><key row="4" value="4" interpolation="0"/><key row="7" value="3" interpolation="1"/></track>'
import_expecting 0 "trackc: timeline.txt: 0 keys changed, 2 added, 0 removed"
expected='# by hand\ninstance varkona priority 0\n  start 0 screen\n  stop 10\n  track size.y\n    0 linear 0\n    4 hold 6\n    7 linear 3\n  track pos.y\n    5 linear 2'
[ "$(cat timeline.txt)" = "$(printf "$expected")" ] || fail "not merged as expected"
merged=$(cat timeline.txt)

# The same row changed in the editor and on disk: the track is refused.
document '<track name="varkona:size.y"><key row="0" value="0" interpolation="1"/><key row="4" value="5" interpolation="0"/></track>'
import_expecting 1 "trackc: 'varkona:size.y' refused at row 4: the editor has 4 hold 5, the file 4 hold 6, and both changed it"
[ "$(cat timeline.txt)" = "$merged" ] || fail "a refused track changed the file"

# A key that cannot be taken leaves the timeline's key.
document '<track name="varkona:size.y"><key row="0" value="0" interpolation="1"/><key row="4" value="4" interpolation="9"/><key row="7" value="nan" interpolation="1"/></track>'
import_expecting 1 "key at row 4 of varkona:size.y not taken, of unknown type 9; the timeline's key there stays as it was"
grep -qF "key at row 7 of varkona:size.y not taken, its value nan is not a finite number" out.txt || fail "nan taken"
[ "$(cat timeline.txt)" = "$merged" ] || fail "keys that cannot be taken changed the file"

# An instance the timeline lacks is named when it is appended.
document '<track name="ghost:alpha"><key row="1" value="1" interpolation="0"/></track>'
import_expecting 0 "trackc: instance 'ghost' is not in the timeline: appended with priority -1"
printf '%s\n' "$merged" > timeline.txt

# Documents that are not whole: refused, nothing written.
for bad in cut empty binary utf16 nokeys; do
  case $bad in
    cut) document '<track name="varkona:size.y"><key row="0" value="0" interpolation="1"/></track>'; head -c -20 show.rocket > cut && mv cut show.rocket ;;
    empty) : > show.rocket ;;
    binary) head -c 64 "$TRACKC" > show.rocket ;;
    utf16) document '<track name="varkona:size.y"></track>'; iconv -f UTF-8 -t UTF-16 show.rocket > u && mv u show.rocket ;;
    nokeys) document '<track name="varkona:size.y"></track>' '<track name="varkona:pos.y"></track>' ;;
  esac
  import_expecting 1 "nothing written"
  [ "$(cat timeline.txt)" = "$merged" ] || fail "a $bad document changed the timeline"
done

# Not a regular writable file: refused at once, never replaced.
rm timeline.txt && mkfifo timeline.txt
import_expecting 1 "'timeline.txt' is a FIFO, not a timeline file; nothing written"
[ -p timeline.txt ] || fail "the FIFO was replaced"
rm timeline.txt && ln -s /dev/null timeline.txt
import_expecting 1 "is a device or special file, not a timeline file"
[ -c /dev/null ] || fail "/dev/null was replaced"
rm timeline.txt && printf '%s\n' "$merged" > timeline.txt && chmod a-w timeline.txt
document '<track name="varkona:size.y"><key row="0" value="0" interpolation="1"/><key row="4" value="6" interpolation="0"/><key row="7" value="3" interpolation="1"/><key row="9" value="1" interpolation="0"/></track>'
import_expecting 1 "is read-only"
# Without the base nothing tells whose change a difference is.
rm show.rocket.base
document '<track name="varkona:size.y"><key row="0" value="1" interpolation="1"/><key row="4" value="6" interpolation="0"/><key row="7" value="3" interpolation="1"/></track>'
rm -f timeline.txt && printf '%s\n' "$merged" > timeline.txt
import_expecting 1 "trackc: no base 'show.rocket.base' beside the document"
grep -qF "'varkona:size.y' refused at row 0" out.txt || fail "a track without a base was taken"
[ "$(cat timeline.txt)" = "$merged" ] || fail "an import without a base changed the timeline"

echo "editor-import merged, refused and named every case"
