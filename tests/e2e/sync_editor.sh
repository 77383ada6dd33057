#!/usr/bin/env bash
# The development mode linked to an editor (a scripted one on 127.0.0.1):
# S in the window saves the editor's keys; the editor's row past the stop and
# play hold the demo at its last row; an editor that quits and comes back is
# linked again by itself; keys left unsaved at exit are kept in a recovery
# file that editor-import takes back, and the next start names that file.
set -u
HALVANE=$1 FIXTURES=$2 TRACKC=$3
lib="$(cd "$(dirname "$0")" && pwd)/lib"
source "$lib/run.sh"
source "$lib/capture.sh"
prepare_layer
cp timeline.txt resources/tracks/timeline.txt
log="$work/halvane.log"

coproc EDITOR { python3 "$lib/scripted_editor.py"; }
# ask COMMAND...: sends a command to the scripted editor, its answer in
# $answer (the editor's pipes are not open in a subshell).
ask() {
  echo "$*" >&"${EDITOR[1]}"
  read -t 20 -r answer <&"${EDITOR[0]}" || { echo "the scripted editor did not answer '$*'"; cat "$log"; exit 1; }
}
# wait_for TEXT: a log line holds TEXT within ten seconds.
wait_for() {
  local tries
  for tries in $(seq 100); do
    grep -qF -- "$1" "$log" && return 0
    sleep 0.1
  done
  echo "no log line with '$1'"; cat "$log"; exit 1
}

ask listen 0
port=${answer#port }
timeout 90 "$HALVANE" --dev --size 320x180 --sync "127.0.0.1:$port" >"$log" 2>&1 &
demo=$!
trap 'kill $demo 2>/dev/null; rm -rf "$work"' EXIT
ask accept
tracks=$answer
[ "$tracks" != "tracks 0" ] || { echo "the demo did not link"; cat "$log"; exit 1; }
ask has probe:pos.x
[ "$answer" = yes ] || { echo "the demo did not request probe:pos.x"; cat "$log"; exit 1; }

window=$(timeout 30 xdotool search --sync --name '^Halvane \[dev\]' | head -1)
[ -n "$window" ] || { echo "no development window"; cat "$log"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
caption() { xdotool getwindowname "$window"; }

# S saves what the editor set. (An editor with the document open sends the
# track's keys first.)
ask key probe:alpha 0 1 1
ask key probe:alpha 10 0.5 0
sleep 0.3
xdotool key s
wait_for "Timeline saved to 'resources/tracks/timeline.txt'"
grep -qxF "    10 hold 0.5" resources/tracks/timeline.txt || { echo "S saved no key"; cat resources/tracks/timeline.txt; exit 1; }
grep -qxF "    0 linear 1" resources/tracks/timeline.txt || { echo "S lost a key"; cat resources/tracks/timeline.txt; exit 1; }

# The editor's cursor after the stop, then play: the demo holds at its last row.
ask row 70
ask pause 0
sleep 1
kill -0 $demo 2>/dev/null || { echo "the demo ended at its stop"; cat "$log"; exit 1; }
caption | grep -qE "  0:03:000  row 60  .* fps  paused  sync$" || { echo "caption '$(caption)' holds no stop"; exit 1; }

# The editor quits and comes back: the demo links again, quietly in between.
ask quit
wait_for "Sync: the editor closed the connection; the link is closed"
sleep 3.5
ask listen "$port"
ask accept
[ "$answer" = "$tracks" ] || { echo "the demo did not link again: $answer"; cat "$log"; exit 1; }
wait_for "Sync: linked again to the editor at 127.0.0.1:$port, ${tracks#tracks } tracks"
# (The scripted editor holds no document, which each link says once.)
[ "$(grep '^Sync: ' "$log" | grep -vc 'holds no keys')" -eq 3 ] || { echo "the link said more than its three lines"; cat "$log"; exit 1; }

# A key no save wrote is kept at exit, and editor-import takes it back.
ask key probe:pos.x 0 -1 1
ask key probe:pos.x 40 1 1
ask key probe:pos.x 20 0.25 1
sleep 0.3
xdotool key Escape
wait $demo
status=$?
[ $status -eq 0 ] || { echo "halvane exited with $status"; cat "$log"; exit 1; }
timeline="$(realpath resources/tracks/timeline.txt)"
recovery="$(dirname "$timeline")/timeline-recovery.rocket"
expect_in_order "The editor's keys in 1 track were not saved: they are kept in '$recovery'; take them into the timeline with 'trackc editor-import $recovery $timeline'"
grep -qxF "    20 linear 0.25" resources/tracks/timeline.txt && { echo "the unsaved key was written"; exit 1; }
"$TRACKC" editor-import "$recovery" "$timeline" || { echo "editor-import did not take the recovery file"; exit 1; }
grep -qxF "    20 linear 0.25" resources/tracks/timeline.txt || { echo "the recovered key is missing"; cat resources/tracks/timeline.txt; exit 1; }
grep -qxF "    10 hold 0.5" resources/tracks/timeline.txt || { echo "the saved key was lost"; exit 1; }
grep -qxF "    40 linear 1" resources/tracks/timeline.txt || { echo "a key of the track was lost"; exit 1; }

# The next start names the recovery file until it is deleted.
"$HALVANE" --dev --size 320x180 >"$log" 2>&1 &
demo=$!
wait_for "Keys the editor left unsaved in an earlier run are in '$recovery': take them into the timeline with 'trackc editor-import $recovery $timeline', then delete that file"
wait_for "[Demo Init]"
kill -TERM $demo
wait $demo
echo "editor link: ok"
