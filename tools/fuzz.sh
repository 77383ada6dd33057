#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-asan (tools/sanitize.sh) and runs each
# for SECONDS (default 20) on a corpus seeded from the project's own fixtures
# and content.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]     for example: tools/fuzz.sh 600 ArchiveFuzz
#
# FUZZ_RUNS=N stops a target after N executions if that comes first;
# FUZZ_KEEP=1 minimises each target's corpus after its run (libFuzzer's merge
# of the kept corpus, the run's and the seeds) into tests/fuzz/corpus/<TARGET>.
#
# Each target starts from its minimised corpus kept in tests/fuzz/corpus/<TARGET>,
# the inputs of past findings in tests/fuzz/regressions/<TARGET> and the seeds;
# what a run adds grows in build-asan/corpus/<TARGET> from run to run. A finding
# leaves its input in build-asan/findings/ and fails the script. Content seeds
# (packed tracks, pictures) come from build/ when it was built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
[ $# -gt 0 ] && shift
out="$root/build-asan"
mapfile -t all < <(cd "$root/tests/fuzz" && ls -- *Fuzz.cpp | sed 's/\.cpp$//')
targets=("$@")
[ $# -eq 0 ] && targets=("${all[@]}")
bash "$root/tools/sanitize.sh" FuzzSeeds "${targets[@]}"

separator=$'\n=====\n'
seeds="$out/seeds"
rm -rf "$seeds"
mkdir -p "$seeds" "$out/findings"

# seed TARGET NAME PART...: one seed file, its parts joined by the separator.
seed() {
  local target=$1 name=$2 first=1 part; shift 2
  mkdir -p "$seeds/$target"
  for part in "$@"; do
    [ $first = 1 ] || printf '%s' "$separator"
    first=0
    cat "$part"
  done > "$seeds/$target/$name"
}

defs="$root/resources/definitions"
for script in "$root"/resources/scripts/*.txt "$root"/tests/fixtures/e2e/*/resources/scripts/*.txt; do
  seed DemoScriptFuzz "$(basename "$(dirname "$(dirname "$(dirname "$script")")")")-$(basename "$script")" "$script" \
    "$defs/DisplayTexture.def" "$defs/system.def" "$defs/screen.def" "$defs/sound.def"
done
for def in "$defs"/*.def; do seed DefinitionFuzz "$(basename "$def")" "$def"; done
for timeline in "$root/resources/tracks/timeline.txt" "$root"/tests/fixtures/e2e/*/timeline.txt \
  "$root/tests/trackc/sample.timeline"; do
  seed TimelineFuzz "$(basename "$(dirname "$timeline")")-$(basename "$timeline")" "$timeline"
done
mkdir -p "$seeds/EditorDocumentFuzz"
printf '%s\n' "<?xml version='1.0'?>" '<sync rows="801"><tracks><track name="glow:radius">' \
  '<key row="0" value="0.123457" interpolation="1"/><key row="9" value="&#51;" interpolation="3"/>' \
  '</track><track name="glow:size"/></tracks><bookmarks><bookmark row="0"/></bookmarks></sync>' \
  > "$seeds/EditorDocumentFuzz/editor"
tracks="$root/build/content/resources/tracks"
if [ -f "$tracks/index.list" ]; then
  seed PackedTracksFuzz production "$tracks/index.list" "$tracks/track.data"
  seed TrackFileFuzz production-data "$tracks/track.data"
fi
mkdir -p "$seeds/TrackFileFuzz"
# A start/stop block (priority 1, start at row 10 into "glow", stop at 20) and
# a value block (two linear keys, 0.5 and 4.0).
printf '\1\0\0\0\2\0\0\0\12\0\0\0\1\0\0\0glow\0\24\0\0\0\0\0\0\0' > "$seeds/TrackFileFuzz/start-stop"
printf '\2\0\0\0\0\0\0\0\0\0\0\0\0\0\0\77\310\0\0\0\0\0\0\0\0\0\200\100' > "$seeds/TrackFileFuzz/value"
for shader in "$root"/resources/shaders/*; do
  mkdir -p "$seeds/ShaderIncludeFuzz"
  { printf '#include a.glsl\n'; cat "$shader"; printf '%s#include b.glsl\nfloat a;\n%s#include c.glsl\n%s' \
    "$separator" "$separator" "$separator"; } > "$seeds/ShaderIncludeFuzz/$(basename "$shader")"
done
mkdir -p "$seeds/AnimationFuzz"
printf 'VKNANI1\nkeyframes 2\npos 0 0 0\nrot 0 0\npos 1 2 3\nrot 10 20\n' > "$seeds/AnimationFuzz/two"
printf 'VKNANI1\nkeyframes 4\npos 0 0 0\nrot 0 0\npos 1 2 3\nrot 10 20\npos -1 0 5.5\nrot 90 -45\npos 0 0 1\nrot 0 0\n' \
  > "$seeds/AnimationFuzz/four"
"$out/FuzzSeeds" "$seeds/ObjectFileFuzz"
mkdir -p "$seeds/ArchiveFuzz"
(cd "$root" && 7zz a -bd -mx=9 "$seeds/ArchiveFuzz/lzma.7z" resources/definitions/DisplayTexture.def \
  resources/shaders/texture.vert >/dev/null && 7zz a -bd -mx=0 "$seeds/ArchiveFuzz/stored.7z" \
  resources/definitions/system.def >/dev/null)
mkdir -p "$seeds/PictureFuzz"
for picture in blur_kernel flag_background hstripes sprite; do
  file="$root/build/content/resources/graphics/$picture.png"
  [ -f "$file" ] && cp "$file" "$seeds/PictureFuzz/"
done
seed ScoreFuzz score.txt "$root/resources/music/score.txt"
mkdir -p "$seeds/CommandLineFuzz"
printf -- '--capture\0out.mp4\0--fps\00025\0--from\0001:05:250\0--to\0001:10:0' > "$seeds/CommandLineFuzz/capture"
printf -- '--timedemo\0--size\0001280x720\0intro.txt' > "$seeds/CommandLineFuzz/timedemo"
printf -- '--files\0--no-launcher\0--windowed\0demo.txt' > "$seeds/CommandLineFuzz/files"
printf -- '--help' > "$seeds/CommandLineFuzz/help"
mkdir -p "$seeds/SyncProtocolFuzz"
# The editor's greeting, then: a linear key of 1.0 at row 16 of track 0, a step
# key of -2.5 at row 1 of track 3, that key deleted, row 256, pause, resume,
# save; a stream cut inside a key; an unknown command byte.
greeting='hello, demo!'
printf '%s\0\0\0\0\0\0\0\0\20\77\200\0\0\1\0\0\0\0\3\0\0\0\1\300\40\0\0\0' "$greeting" \
  > "$seeds/SyncProtocolFuzz/set-key"
printf '%s\1\0\0\0\3\0\0\0\1\3\0\0\1\0\4\1\4\0\5' "$greeting" > "$seeds/SyncProtocolFuzz/delete-row-pause-save"
printf '%s\0\0\0\0\2\0\0' "$greeting" > "$seeds/SyncProtocolFuzz/cut"
printf '%s\3\0\0\0\40\2\0\0\0\4glow' "$greeting" > "$seeds/SyncProtocolFuzz/unknown"
mkdir -p "$seeds/MethodCallFuzz"
# method_call NAME TEXT: a call of BlendEffect with its definition.
method_call() {
  printf '%s%sparameters {\n    opacity [type=float] [default=1.0];\n}\nmethods {\n    setBuffers(string, string);\n    go();\n    fade(float, float);\n}\n' \
    "$2" "$separator" > "$seeds/MethodCallFuzz/$1"
}
method_call set-buffers 'setBuffers(offscreen, offscreen2)'
method_call blanks ' setBuffers ( offscreen ,offscreen2 ) '
method_call no-arguments 'go()'
method_call floats 'fade(1.0, -2.5)'
method_call no-parentheses 'fade 1.0, 2.0'
method_call empty-argument 'setBuffers(a,,b)'
method_call trailing-text 'go() x'
method_call unclosed 'setBuffers(offscreen'
printf '"%s"\n' '\x0a=====\x0a' > "$out/separator.dict"

# An allocation the allocator cannot serve returns null, as it does outside
# the sanitizer, and so does any single request above 2 GB: libarchive asks
# for absurd sizes on crafted 7z headers (31 PB, 18.7 GB) and handles the
# refusal, where granting it would only trip the memory limit below.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1:max_allocation_size_mb=2048
# keep_corpus TARGET KEPT DIR...: the smallest set of the inputs in KEPT and
# the DIRs that reaches their coverage replaces KEPT.
keep_corpus() {
  local target=$1 keep=$2 merged="$out/merged/$1"; shift 2
  rm -rf "$merged" && mkdir -p "$merged"
  mkdir -p "$keep"
  (cd "$out/findings" && "$out/$target" -merge=1 -timeout=10 -rss_limit_mb=2048 "$merged" "$keep" "$@" \
    >>"$out/$target.log" 2>&1)
  rm -rf "$keep" && mv "$merged" "$keep"
  echo "$target: kept corpus $(ls "$keep" | wc -l) inputs, $(du -sk "$keep" | cut -f1) KB"
}

failed=0
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus" "$seeds/$target"
  keep="$root/tests/fuzz/corpus/$target"
  kept=()
  for dir in "$keep" "$root/tests/fuzz/regressions/$target"; do
    [ -d "$dir" ] && kept+=("$dir")
  done
  log="$out/$target.log"
  if (cd "$out/findings" && "$out/$target" -max_total_time="$seconds" -runs="${FUZZ_RUNS:--1}" -timeout=10 -rss_limit_mb=2048 \
      -dict="$out/separator.dict" -print_final_stats=1 -artifact_prefix="$out/findings/$target-" \
      "$corpus" "${kept[@]}" "$seeds/$target" >"$log" 2>&1); then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    coverage=$(grep -aoE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    echo "$target: $runs executions, $coverage, corpus $(ls "$corpus" | wc -l) inputs"
    [ "${FUZZ_KEEP:-0}" = 1 ] && keep_corpus "$target" "$keep" "$corpus" "$seeds/$target"
  else
    failed=1
    echo "$target: FAILED (see $log)"
    grep -aE "^==[0-9]+==ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -5
  fi
done
exit $failed
