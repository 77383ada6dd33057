#!/usr/bin/env bash
# The scripts of tools/ with paths that hold braces, blanks and a leading
# dash: a copy of play.sh and contact-sheet.sh in such a tree, whose build/
# holds a stand-in demo that notes its arguments and writes what it is asked
# for. Relative outputs land in the caller's folder, not in build/, and
# play.sh names the file it wrote.
set -u
FIXTURES=$2
source_root=$(cd "$FIXTURES/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/{x} a/-tree"
caller="$work/{y} b"
mkdir -p "$root/tools" "$root/build/tools/trackc" "$root/resources/tracks" "$root/resources/scripts" "$caller"
cp "$source_root/tools/play.sh" "$source_root/tools/contact-sheet.sh" "$source_root/tools/lib.sh" "$root/tools/"
printf '#!/usr/bin/env bash\n' > "$root/tools/build.sh"  # the tree counts as built

# The stand-in demo: one line of arguments per run in build/runs, each
# argument in brackets; a .mp4 capture is a file, any other a folder of five
# frames; --chart writes a picture. It prints one line of the timedemo's summary.
cat > "$root/build/halvane" <<'DEMO'
#!/usr/bin/env bash
printf '[%s]' "$@" >> runs && echo >> runs
echo "Frames: 5"
while [ $# -gt 0 ]; do
  case $1 in
    --capture)
      case $2 in
        *.mp4) printf 'video' > "$2" ;;
        *) mkdir -p "$2"
           for n in 0 1 2 3 4; do
             echo iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg== |
               base64 -d > "$2/frame00000$n.png"
           done ;;
      esac
      shift ;;
    --chart) printf '<svg>frame times</svg>' > "$2"; shift ;;
  esac
  shift
done
DEMO
printf '#!/usr/bin/env bash\nprintf "<svg>timeline</svg>" > "$4"\n' > "$root/build/tools/trackc/trackc"
chmod +x "$root/build/halvane" "$root/build/tools/trackc/trackc"
cd "$caller" || exit 1

fail() { echo "$1"; [ -f "$root/build/runs" ] && cat "$root/build/runs"; exit 1; }

# run NAME ARGS...: one script of the tree without a display; output in $out.
run() {
  local name=$1; shift
  out=$(env -u DISPLAY bash "$root/tools/$name" "$@" 2>&1) || fail "tools/$name $* failed: $out"
}

run contact-sheet.sh -e 2 -o "-sheet {1}.png" -p "page {1}.html"
sheet="$caller/-sheet {1}.png"
[ "$(head -c 4 -- "$sheet" | tail -c 3)" = PNG ] || fail "no sheet at $sheet: $out"
grep -qxF "Contact sheet of 3 frames: $sheet" <<<"$out" || fail "the sheet is not named: $out"
grep -qF "data:image/png;base64," "page {1}.html" || fail "the page lacks the sheet"
grep -qF "<svg>timeline</svg>" "page {1}.html" || fail "the page lacks the timeline chart"
[ -z "$(ls "$root/build" | grep -v -e '^halvane$' -e '^tools$' -e '^runs$')" ] || fail "something was written to build/"

rm "$root/build/runs"
run play.sh --capture "-clip {1}.mp4" --to 0:1:0
clip="$caller/-clip {1}.mp4"
[ -f "$clip" ] || fail "no capture at $clip: $out"
[ "$(tail -1 <<<"$out")" = "The demo is in $clip" ] || fail "play.sh names another file: $out"
grep -qxF -- "[--fps][30][--capture][$clip][--to][0:1:0]" "$root/build/runs" || fail "the demo was not asked for $clip only"

run play.sh
[ "$(tail -1 <<<"$out")" = "The demo is in $root/build/halvane.mp4" ] || fail "play.sh names another file: $out"
[ -f "$root/build/halvane.mp4" ] || fail "no capture in build/"

# With a display the arguments go straight to the demo, a chart's path made whole.
DISPLAY=:0 bash "$root/tools/play.sh" --timedemo --chart "times {2}.svg" >/dev/null 2>&1 || fail "play.sh --chart failed"
[ -f "$caller/times {2}.svg" ] || fail "the chart is not in the caller's folder"
echo "tool paths: ok"
