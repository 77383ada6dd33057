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

# The chart reads the script's outline from the working directory.
printf '{VKNDS1}\nsystem { start = 0:0:0; stop = 0:40:0; }\nglow*GlowEffect { ; }\n' > "$work/script.txt"
(cd "$work" && "$trackc" chart "$sample" script.txt chart.svg 2>/dev/null)
grep -q '^<svg xmlns="http://www.w3.org/2000/svg"' "$work/chart.svg"
grep -q 'class="no-music"' "$work/chart.svg"
for wrong in "--bpm 0" "--bpm x" "--music" "extra"; do
  # shellcheck disable=SC2086
  if "$trackc" chart "$sample" "$work/script.txt" "$work/x.svg" $wrong 2>/dev/null; then exit 1; fi
done
if "$trackc" chart "$sample" "$work/missing.txt" "$work/x.svg" 2>"$work/error"; then exit 1; fi
grep -q "missing.txt" "$work/error"
if "$trackc" chart "$sample" "$work/script.txt" "$work/x.svg" --music "$work/missing.ogg" 2>/dev/null; then exit 1; fi
echo "trackc command line: ok"
