#!/usr/bin/env bash
# Builds everything and runs all tests: unit tests, GL tests under Xvfb with
# Mesa's software renderer, and the end-to-end runs of the halvane binary.
# Then the same tests in the sanitizer build (build-asan, tools/sanitize.sh:
# AddressSanitizer with leak checking and UndefinedBehaviorSanitizer), and
# every fuzz target for FUZZ_SECONDS seconds (default 20, tools/fuzz.sh).
# Extra arguments go to both ctest runs; SANITIZE=0 skips everything after
# the first run. At the end, success or failure, each phase's time is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/lib.sh
source "$root/tools/lib.sh"

phases=()
# phase NAME COMMAND...: runs the command and notes how long it took.
phase() {
  local name=$1 start=$SECONDS status=0; shift
  "$@" || status=$?
  phases+=("$(printf '%-18s %7s' "$name" "$(minutes_text $((SECONDS - start)))")")
  return $status
}
report() {
  echo "Phase times (minutes:seconds):"
  printf '  %s\n' "${phases[@]}"
}
trap report EXIT

# suite DIR ARGS...: the tests of the build tree DIR, the GL ones on one Xvfb.
suite() {
  (cd "$1" && shift && "${xvfb[@]}" ctest --output-on-failure -j2 "$@")
}

software_rendering
xvfb_command 1280x1024 -noreset
phase "build" bash "$root/tools/build.sh"
phase "suite" suite "$root/build" "$@"
[ "${SANITIZE:-1}" = 0 ] && exit 0

phase "sanitizer build" bash "$root/tools/sanitize.sh"
# The end-to-end run of the real show reads the archive next to the binary.
cp "$root/build/resources.7z" "$root/build-asan/"
sanitizer_environment
phase "sanitizer suite" suite "$root/build-asan" "$@"
phase "fuzzing" bash "$root/tools/fuzz.sh" "${FUZZ_SECONDS:-20}"
