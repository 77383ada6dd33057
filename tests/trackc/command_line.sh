#!/usr/bin/env bash
# Compiles the sample timeline, dumps it back and compares; then checks that
# bad input fails with a message; then takes the timeline to the editor's
# document and back.
set -euo pipefail
trackc=$1
sample=$2
script=$3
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

# The editor's document: every track and key, the rows up to the stop (0:40
# at 20 rows a second), a bookmark per start row.
"$trackc" editor-export "$sample" "$script" "$work/show.rocket"
grep -q '^<sync rows="801">$' "$work/show.rocket"
test "$(grep -c "<track " "$work/show.rocket")" = 4
test "$(grep -c '<key ' "$work/show.rocket")" = 8
grep -q '<track name="glow:strength">' "$work/show.rocket"
grep -q '<key row="120" value="1e-07" interpolation="1"/>' "$work/show.rocket"
test "$(grep -c '<bookmark ' "$work/show.rocket")" = 3

# Imported unchanged, the document writes nothing; one edited key changes
# that key's line only.
cp "$sample" "$work/show.timeline"
"$trackc" editor-import "$work/show.rocket" "$work/show.timeline" 2>"$work/note"
cmp "$sample" "$work/show.timeline"
grep -q "already holds every key" "$work/note"
grep -q "^# The keys trackc editor-export wrote into show.rocket" "$work/show.rocket.base"
sed 's/<key row="200" value="4" interpolation="3"/<key row="200" value="5" interpolation="0"/' \
  "$work/show.rocket" > "$work/edited.rocket"
# The export's base goes with the document saved under another name.
cp "$work/show.rocket.base" "$work/edited.rocket.base"
"$trackc" editor-import "$work/edited.rocket" "$work/show.timeline"
diff "$sample" "$work/show.timeline" > "$work/diff" || true
test "$(grep -c '^[<>]' "$work/diff")" = 2
grep -q '^> *200 hold 5$' "$work/diff"

# A write the file-size limit cuts short leaves the timeline byte for byte.
big="$work/big.timeline"
{ echo "# a long hand-written timeline"; for i in $(seq 1 200); do echo "# comment line $i of the show"; done
  cat "$sample"; } > "$big"
cp "$big" "$work/big.before"
if (trap '' XFSZ; ulimit -f 4; exec "$trackc" editor-import "$work/edited.rocket" "$big") 2>"$work/error"; then exit 1; fi
grep -q "not written, it is as it was" "$work/error"
cmp "$work/big.before" "$big"
test "$(ls -A "$work" | grep -c '^\.big')" = 0

# Names the timeline cannot hold are refused by name, writing nothing.
sed 's/^glow\*GlowEffect/glow.main*GlowEffect/' "$script" > "$work/dotted.demoscript"
if "$trackc" editor-export "$sample" "$work/dotted.demoscript" "$work/dotted.rocket" 2>"$work/error"; then exit 1; fi
grep -q "instance 'glow.main' holds a '.', which the timeline cannot hold; nothing written" "$work/error"
test ! -e "$work/dotted.rocket"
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
# A long comment is read whole; a broken byte in it is a replacement character
# in the chart, and a control character is left out.
{ cat "$sample"; printf '# bars 1-2%s and 3-4: caf\xC3 \x01\x1b|\n' "$(printf ', 1-2%.0s' $(seq 100000))"; } >"$work/long.timeline"
(cd "$work" && "$trackc" chart long.timeline script.txt long.svg 2>/dev/null)
grep -q "<title>bars 1-2, 1-2, .* and 3-4: caf$(printf '\xEF\xBF\xBD') |</title>" "$work/long.svg"
iconv -f UTF-8 -t UTF-8 "$work/long.svg" >/dev/null
if LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f]' "$work/long.svg"; then exit 1; fi
# With the script, a track the instance's class does not declare is named
# with its line, a near declared name suggested; the tracks compile as before.
printf 'instance fadein priority 2\n  start 0\n  stop 40\n  track alpah\n    0 linear 1\n  track pos.x\n    0 linear 0\n' \
  > "$work/misspelt.timeline"
printf 'instance glow priority 1\n  start 0\n  stop 40\n  track radius\n    0 linear 1\n' >> "$work/misspelt.timeline"
"$trackc" compile --script "$script" "$work/misspelt.timeline" "$work/misspelt" 2>"$work/error"
test -s "$work/misspelt/index.list"
grep -qx "trackc: $work/misspelt.timeline: line 4: fadein (DisplayTexture) has no track 'alpah': did you mean 'alpha'?" "$work/error"
grep -qx "trackc: $work/misspelt.timeline: line 11: glow (GlowEffect) has no track 'radius', its keys are not read" "$work/error"
test "$(wc -l < "$work/error")" = 2
# Without the script nothing is said; a script that does not read is an error.
"$trackc" compile "$work/misspelt.timeline" "$work/plain" 2>"$work/error"
test ! -s "$work/error"
if "$trackc" compile "$work/misspelt.timeline" "$work/plain" --script "$work/missing.txt" 2>"$work/error"; then exit 1; fi
grep -q "missing.txt" "$work/error"
echo "trackc command line: ok"
