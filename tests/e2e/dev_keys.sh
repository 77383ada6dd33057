#!/usr/bin/env bash
# The development mode's keys, pressed in the window as a person would (xdotool,
# under the test display): each moves the time the caption shows as the README
# says. The production is silent and starts paused at 0:10, stops at 0:20, 20
# rows a second, so one beat is 10 rows (half a second) and a bar 40.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
prepare_fixture devkeys

log="$work/halvane.log"
timeout 60 "$HALVANE" --dev --size 320x180 >"$log" 2>&1 &
demo=$!
trap 'kill $demo 2>/dev/null; rm -rf "$work"' EXIT

window=$(timeout 30 xdotool search --sync --name '^Halvane \[dev\]' | head -1)
[ -n "$window" ] || { echo "no development window"; cat "$log"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

caption() { xdotool getwindowname "$window"; }
# The caption's "M:SS:MMM  row R".
time_row() { caption | grep -oE '[0-9]+:[0-9]{2}:[0-9]{3}  row [0-9]+'; }

# expect_caption PATTERN: the caption matches the extended regular expression
# within five seconds.
expect_caption() {
  local tries
  for tries in $(seq 50); do
    caption | grep -qE -- "$1" && return 0
    sleep 0.1
  done
  echo "caption '$(caption)' does not match '$1'"; cat "$log"; exit 1
}

# press TIME ROW KEY...: after the keys the caption shows that time and row, paused.
press() {
  local time=$1 row=$2
  shift 2
  xdotool key --delay 50 "$@"
  expect_caption "  $time  row $row  .* fps  paused"
}

expect_caption "  0:10:000  row 200  .* fps  paused"
press 0:10:500 210 Right
press 0:12:500 250 Page_Down
press 0:12:000 240 Left
press 0:10:000 200 Page_Up
press 0:08:000 160 Page_Up
press 0:10:000 200 Home
# Beyond the stop a seek stops at it; below the start it may go down to 0.
press 0:20:000 400 Page_Down Page_Down Page_Down Page_Down Page_Down Page_Down
# Playing from the stop holds there: the development window stays open.
xdotool key space
sleep 0.7
expect_caption "  0:20:000  row 400  .* fps  paused$"
kill -0 $demo 2>/dev/null || { echo "the demo ended at its stop"; cat "$log"; exit 1; }
press 0:08:000 160 Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up
press 0:10:000 200 Home

# Space plays: the time moves on from 0:10 without "paused"; Space again
# stops it where it is.
xdotool key space
expect_caption " fps$"
for tries in $(seq 50); do
  [ "$(time_row)" != "0:10:000  row 200" ] && break
  sleep 0.1
done
# (how far it gets before the caption is read depends on the machine's load)
expect_caption "  0:1[0-9]:[0-9]{3}  row [23][0-9]{2}  .* fps$"
xdotool key space
expect_caption " fps  paused$"
held=$(time_row)
sleep 0.7
[ "$(time_row)" = "$held" ] || { echo "the time moved while paused: '$held' then '$(time_row)'"; exit 1; }

# S saves the timeline; this script has none, and says so.
xdotool key s
xdotool key Escape
wait $demo
status=$?
[ $status -eq 0 ] || { echo "halvane exited with $status"; cat "$log"; exit 1; }
expect_in_order "[Development mode] one beat = 10 rows; keys: Space, Left/Right, PageUp/PageDown, Home, R, E, V, P, S, Escape" \
  "The script's paths name no tracks directory: no timeline to save" "[Shutting Down]" "[Application End]"
echo "development keys: ok"
