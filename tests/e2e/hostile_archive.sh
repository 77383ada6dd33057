#!/usr/bin/env bash
# A crafted resources.7z (headers claiming huge counts of files, pack streams,
# folders, coders or substreams, or sizes beyond the file) ends the start-up
# exactly as a missing archive does: same log, same exit status, no hang.
set -u
HALVANE=$(realpath "$1") FIXTURES=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# run LOG: the released form of the show, from whatever resources.7z is here.
run() {
  timeout 60 "$HALVANE" --timedemo --to 0:1:0 --size 320x180 >"$1" 2>&1
  echo $? >>"$1"
}

run missing.log
[ -s missing.log ] || { echo "no log without an archive"; exit 1; }
crafted=("$FIXTURES"/archives/*.7z)
[ -f "${crafted[0]}" ] || { echo "no crafted archives in $FIXTURES/archives"; exit 1; }
for archive in "${crafted[@]}"; do
  cp "$archive" resources.7z
  run crafted.log
  if ! cmp -s missing.log crafted.log; then
    echo "$(basename "$archive") does not end like a missing archive:"
    diff missing.log crafted.log
    exit 1
  fi
done
echo "every crafted archive ends the start-up like a missing one"
