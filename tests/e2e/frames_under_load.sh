#!/usr/bin/env bash
# The show's frames do not depend on how busy the machine is, on how the
# driver spreads its work over threads or on the size of memory pages: a
# short range of the real production, captured on a quiet machine, again
# with every core kept busy by other processes, and again with the driver on
# one thread and in small pages, gives the same pictures byte for byte. The
# range lies where the crowd and the meters follow the music, after a
# pre-roll from the show's start.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
enter_with_archive

busy=()
stop_busy() {
  [ ${#busy[@]} -eq 0 ] || { kill "${busy[@]}" 2>/dev/null; wait "${busy[@]}" 2>/dev/null; }
  busy=()
}
trap 'stop_busy; rm -rf "$work"' EXIT

# capture NAME: the range into the directory NAME.
capture() {
  run_halvane --capture "$1" --fps 10 --size 320x180 --from 0:33:0 --to 0:34:0
  expect_in_order "Captured 10 frames to $1"
}

capture quiet
for ((i = 0; i < 2 * $(nproc); ++i)); do
  yes >/dev/null &
  busy+=($!)
done
capture loaded
stop_busy
LP_NUM_THREADS=1 GLIBC_TUNABLES= capture single

for frame in quiet/*.png; do
  for other in loaded single; do
    cmp -s "$frame" "$other/$(basename "$frame")" || { echo "$other/$(basename "$frame") differs from $frame"; exit 1; }
  done
done
echo "frames under load: ok"
