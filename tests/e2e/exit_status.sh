#!/usr/bin/env bash
# The exit status, the same in every mode: 0 for a run that reached its end,
# 1 for a failed start-up, 2 for a bad command line, 128 + N for a run ended
# by signal N. A missing or broken resources.7z says so in one line on
# standard error, and one that is no file is refused without being opened.
# Started through the dynamic loader, or restarted for huge pages, the demo
# runs as halvane. SIGTERM and SIGINT end a played run and a development run
# the way Escape does: shut down with every line. The window's close button
# quits the development mode and not the production.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
close_window="$(cd "$(dirname "$0")/lib" && pwd)/close_window.py"
prepare_fixture spine
mkdir -p resources/misc
printf 'VKN binary data' > resources/misc/table.bin
# Without music or stop the demo runs until it is told to quit.
sed -e '/stop = /d' -e '/^sound {/,/^}/d' resources/scripts/demoscript.txt > resources/scripts/forever.txt

# statused STATUS ARGS...: halvane exits with STATUS; standard output in $log,
# standard error in $errors.
errors="$work/errors.log"
statused() {
  local expected=$1; shift
  log="$work/halvane.log"
  timeout 60 "$HALVANE" "$@" >"$log" 2>"$errors"
  local status=$?
  [ $status -eq "$expected" ] || { echo "exit $status, not $expected, for: $*"; cat "$log" "$errors"; exit 1; }
}

# archive_refused: one line on standard error names the archive, the folder
# and the two ways on.
archive_refused() {
  [ "$(wc -l <"$errors")" = 1 ] || { echo "expected one line on standard error:"; cat "$errors"; exit 1; }
  local part
  for part in "resources.7z in $work " "run halvane from build/" "tools/dev.sh --layout" "--files"; do
    grep -qF -- "$part" "$errors" || { echo "the archive line lacks '$part':"; cat "$errors"; exit 1; }
  done
  expect_in_order "[Shutting Down]" "DemoScriptParser : 'resources/scripts/demoscript.txt' not found!" \
    "[Application End]"
}

statused 2 --no-such-option
statused 2 --timedemo --size 320x180 --from 0:1:0 --to 0:0:500

# No archive here, then a file that is no archive: start-up fails in a
# played run and in the timedemo alike.
statused 1 --no-launcher --windowed --size 320x180
archive_refused
statused 1 --timedemo --size 320x180
archive_refused
printf 'not a 7z archive' > resources.7z
statused 1 --no-launcher --windowed --size 320x180
archive_refused
rm resources.7z

# A resources.7z that is no file is refused in one line without being
# opened: the open of a FIFO would wait for a writer for ever.
mkfifo fifo
mkdir folder
for kind in "fifo a FIFO" "/dev/null a character device" "folder a folder"; do
  read -r target name <<<"$kind"
  ln -s "$target" resources.7z
  statused 1 --no-launcher --windowed --size 320x180
  [ "$(cat "$errors")" = "Refused the resource archive resources.7z in $work: it is $name, not a file (a FIFO, device or folder is never opened)" ] ||
    { echo "resources.7z as $name:"; cat "$errors"; exit 1; }
  rm resources.7z
done

# Started through the dynamic loader, the program is not started again with
# the loader as the program: the options reach halvane.
loader=$(readelf -l "$HALVANE" | sed -n 's/.*Requesting program interpreter: \(.*\)]/\1/p')
[ -x "$loader" ] || { echo "no program interpreter found for $HALVANE"; exit 1; }
"$loader" "$HALVANE" --help >"$log" 2>&1 || { echo "--help through $loader failed:"; cat "$log"; exit 1; }
grep -q "^Usage: halvane" "$log" || { echo "--help through $loader:"; cat "$log"; exit 1; }
# (The leak check is off for this run: what the loader itself keeps when it
# is the program is no leak of ours, and the suppressions name libraries.)
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
  timeout 60 "$loader" "$HALVANE" --files --timedemo --size 320x180 --fps 10 --to 0:0:200 forever.txt >"$log" 2>&1 ||
  { echo "a timedemo through $loader failed:"; cat "$log"; exit 1; }

# From files the archive is not looked for.
statused 0 --files --timedemo --size 320x180 --fps 10 --to 0:0:200 forever.txt
[ ! -s "$errors" ] || { echo "unexpected standard error:"; cat "$errors"; exit 1; }

# signalled SIGNAL STATUS ARGS...: runs until the demo draws, sends SIGNAL
# (CLOSE: the window's close request), expects STATUS and the whole shutdown.
signalled() {
  local signal=$1 expected=$2; shift 2
  log="$work/halvane.log"
  "$HALVANE" "$@" >"$log" 2>&1 &
  local pid=$! i
  for i in $(seq 1 300); do grep -qxF "[Demo Init]" "$log" && break; sleep 0.1; done
  grep -qxF "[Demo Init]" "$log" || { kill -KILL $pid; echo "no start for: $*"; cat "$log"; exit 1; }
  sleep 0.5
  if [ "$signal" = CLOSE ]; then
    python3 "$close_window" "$(xdotool search --name '^Halvane' | head -1)"
  else
    kill -"$signal" $pid
  fi
  for i in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then kill -KILL $pid; echo "$signal did not end: $*"; cat "$log"; exit 1; fi
  wait $pid
  local status=$?
  [ $status -eq "$expected" ] || { echo "exit $status, not $expected, after $signal: $*"; cat "$log"; exit 1; }
  expect_in_order "[Demo Init]" "[Shutting Down]" "[Deleting Pools]" "delete VKNDemosys::timer" \
    "VKNDemosys::shutdown()" "[Application End]"
  grep -q "^Duration : " "$log" && grep -q "^FPS = " "$log" || { echo "no run summary"; cat "$log"; exit 1; }
  expect_absent "Message from resourceloader"
}

# The restart for huge pages keeps the program's name and arguments, so ps,
# pidof and pgrep -x find it.
"$HALVANE" --files --no-launcher --windowed --size 320x180 forever.txt >"$log" 2>&1 &
pid=$!
for i in $(seq 1 300); do grep -qxF "[Demo Init]" "$log" && break; sleep 0.1; done
[ "$(cat /proc/$pid/comm)" = halvane ] || { echo "the demo runs as '$(cat /proc/$pid/comm)'"; kill -KILL $pid; exit 1; }
[ "$(tr '\0' ' ' </proc/$pid/cmdline)" = "$HALVANE --files --no-launcher --windowed --size 320x180 forever.txt " ] ||
  { echo "the demo runs as: $(tr '\0' ' ' </proc/$pid/cmdline)"; kill -KILL $pid; exit 1; }
# (A preload, such as the sanitizer suite's, keeps the program from starting again.)
if [ -z "${LD_PRELOAD:-}" ] && grep -q '\[madvise\]' /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null; then
  tr '\0' '\n' </proc/$pid/environ | grep -qx "GLIBC_TUNABLES=glibc.malloc.hugetlb=1" ||
    { echo "the demo did not start again with huge pages"; kill -KILL $pid; exit 1; }
fi
kill -TERM $pid
wait $pid

signalled TERM 143 --files --no-launcher --windowed --size 320x180 forever.txt
signalled TERM 143 --dev --size 320x180 forever.txt
expect_in_order "[Development mode] one beat = 10 rows; keys: Space, Left/Right, PageUp/PageDown, Home, R, E, V, P, S, Escape" \
  "The script plays no music, so the demo starts paused: Space runs the clock"
signalled INT 130 --dev --size 320x180 forever.txt
signalled CLOSE 0 --dev --size 320x180 forever.txt

# The production's own window ignores the close request: SIGTERM still has to end it.
log="$work/halvane.log"
"$HALVANE" --files --no-launcher --windowed --size 320x180 forever.txt >"$log" 2>&1 &
pid=$!
for i in $(seq 1 300); do grep -qxF "[Demo Init]" "$log" && break; sleep 0.1; done
sleep 0.5
python3 "$close_window" "$(xdotool search --name '^Halvane' | head -1)"
sleep 2
kill -0 $pid 2>/dev/null || { echo "the production's window closed"; cat "$log"; exit 1; }
kill -TERM $pid
wait $pid
echo "exit status: ok"
