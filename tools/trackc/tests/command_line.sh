#!/usr/bin/env bash
# Compiles the sample timeline, dumps it back and compares; then checks that
# bad input fails with a message.
set -euo pipefail
trackc=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$trackc" compile "$sample" "$work/tracks"
"$trackc" dump "$work/tracks" "$work/dumped.timeline" 2>/dev/null
cmp "$sample" "$work/dumped.timeline"
"$trackc" dump "$work/tracks" 2>/dev/null | cmp "$sample" -

printf 'instance a priority 0\n  stop x\n' > "$work/bad.timeline"
if "$trackc" compile "$work/bad.timeline" "$work/bad" 2>"$work/error"; then exit 1; fi
grep -q "bad.timeline: line 2: row 'x' is not a row number" "$work/error"
if "$trackc" dump "$work/missing" 2>/dev/null; then exit 1; fi
if "$trackc" 2>/dev/null; then exit 1; fi
echo "trackc command line: ok"
