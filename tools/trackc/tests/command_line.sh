#!/usr/bin/env bash
# Compiles the sample timeline, dumps it back and compares; then checks that
# bad input fails with a message.
set -euo pipefail
trackc=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sample's switch keyframe is one the demo refuses, and so does compile.
grep -v '^  switch ' "$sample" > "$work/playable.timeline"
"$trackc" compile "$work/playable.timeline" "$work/tracks"
# A dump that succeeds says nothing beyond the text.
"$trackc" dump "$work/tracks" "$work/dumped.timeline" 2>"$work/dump.err"
cmp "$work/playable.timeline" "$work/dumped.timeline"
[ ! -s "$work/dump.err" ] || { echo "dump wrote to standard error:"; head "$work/dump.err"; exit 1; }
"$trackc" dump "$work/tracks" 2>/dev/null | cmp "$work/playable.timeline" -
if "$trackc" compile "$sample" "$work/sample" 2>"$work/error"; then exit 1; fi
grep -q "sample.timeline: line 22: instance 'logo' needs a start at row 310" "$work/error"

printf 'instance a priority 0\n  stop x\n' > "$work/bad.timeline"
if "$trackc" compile "$work/bad.timeline" "$work/bad" 2>"$work/error"; then exit 1; fi
grep -q "bad.timeline: line 2: row 'x' is not a row number" "$work/error"
printf 'instance a priority 0\n  start 8\n  stop 4\n' > "$work/order.timeline"
if "$trackc" compile "$work/order.timeline" "$work/order" 2>"$work/error"; then exit 1; fi
grep -q "order.timeline: line 3: instance 'a' needs a start at row 4" "$work/error"
if "$trackc" dump "$work/missing" 2>/dev/null; then exit 1; fi
if "$trackc" 2>/dev/null; then exit 1; fi
echo "trackc command line: ok"
