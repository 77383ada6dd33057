#!/usr/bin/env bash
# Soak run: plays the whole production PASSES times (default 10) through the
# timedemo, from the archive the build made, and reports for each pass the
# resident memory when the demo starts drawing, at the end and at its peak,
# and any OpenGL error printed. A last pass with the sanitizer build's binary
# (when build-asan holds one) checks that nothing leaks. Fails when a pass
# prints a GL error, when a pass ends with more than 8 MB over the first
# pass, or when the leak check fails.
#
#   tools/soak.sh [PASSES] [FPS]     (default FPS 30; run tools/build.sh first)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
passes=${1:-10}
fps=${2:-30}
[[ $passes =~ ^[1-9][0-9]*$ && $fps =~ ^[1-9][0-9]*$ ]] || { echo "PASSES and FPS are whole numbers from 1" >&2; exit 2; }
# shellcheck source=tools/lib.sh
source "$root/tools/lib.sh"
software_rendering
xvfb_command 1280x1024
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# rss PID: resident kilobytes of a running process, empty once it is gone.
rss() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status" 2>/dev/null; }

# pass BINARY LOG: one timedemo of the whole show; prints "start end peak status", the
# resident kB when drawing starts, when it ends (before shutdown) and at the peak.
pass() {
  local binary=$1 log=$2 pid now start="" last="" peak=0
  (cd "$(dirname "$binary")" && exec "$binary" --timedemo --fps "$fps" --size 640x360) >"$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    now=$(rss "$pid")
    if [ -n "$now" ]; then
      grep -q '^\[Shutting Down\]' "$log" || last=$now
      [ "$now" -gt "$peak" ] && peak=$now
      [ -z "$start" ] && grep -q '^\[Demo Init\]' "$log" && start=$now
    fi
    sleep 0.2
  done
  wait "$pid"
  local status=$?
  echo "${start:-0} ${last:-0} $peak $status"
}

mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }

failed=0
first_end=0
"${xvfb[@]}" true  # fail early without Xvfb
for i in $(seq 1 "$passes"); do
  log="$work/pass$i.log"
  read -r start end peak status < <("${xvfb[@]}" bash -c "$(declare -f rss pass)"'; fps=$1; pass "$2" "$3"' \
    - "$fps" "$root/build/halvane" "$log")
  errors=$(grep -c 'GL_ERROR' "$log")
  frames=$(sed -n 's/^Frames: //p' "$log")
  echo "pass $i: ${frames:-?} frames, resident $(mb "$start") at start of drawing, $(mb "$end") at the end, peak $(mb "$peak"), GL errors $errors, exit $status"
  [ "$i" = 1 ] && first_end=$end
  if [ "$status" != 0 ] || [ "$errors" != 0 ] || [ $(( end - first_end )) -gt 8192 ]; then failed=1; fi
done

if [ -x "$root/build-asan/halvane" ]; then
  [ -f "$root/build-asan/resources.7z" ] || cp "$root/build/resources.7z" "$root/build-asan/"
  log="$work/leaks.log"
  (sanitizer_environment && "${xvfb[@]}" bash -c 'cd "$1" && ./halvane --timedemo --fps 5 --size 640x360' - "$root/build-asan") \
    >"$log" 2>&1
  status=$?
  if [ $status = 0 ]; then
    echo "leak check (sanitizer build, whole show at 5 fps): no leaks, no sanitizer reports"
  else
    failed=1
    echo "leak check failed (exit $status):"
    grep -E "^==[0-9]+==ERROR|SUMMARY|runtime error" "$log" | head -10
  fi
fi
exit $failed
