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

phases=()
# phase NAME COMMAND...: runs the command and notes how long it took.
phase() {
  local name=$1 start=$SECONDS status=0; shift
  "$@" || status=$?
  phases+=("$(printf '%-18s %4d:%02d' "$name" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)))")
  return $status
}
report() {
  echo "Phase times (minutes:seconds):"
  printf '  %s\n' "${phases[@]}"
}
trap report EXIT

export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
phase "build" bash "$root/tools/build.sh"
phase "suite" bash -c 'cd "$1/build" && shift && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j2 "$@"' \
  - "$root" "$@"
[ "${SANITIZE:-1}" = 0 ] && exit 0

phase "sanitizer build" bash "$root/tools/sanitize.sh"
# The end-to-end run of the real show reads the archive next to the binary.
cp "$root/build/resources.7z" "$root/build-asan/"
# A failed allocation returns null as without the sanitizer (see tools/fuzz.sh).
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=\"$root/tools/lsan.supp\":print_suppressions=0"
# Mesa's software driver stays loaded, so the state it keeps is not reported (see tools/lsan.supp).
export LD_PRELOAD=$(ls /usr/lib/*/dri/swrast_dri.so | head -1)
phase "sanitizer suite" bash -c 'cd "$1/build-asan" && shift && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j2 "$@"' \
  - "$root" "$@"
phase "fuzzing" bash "$root/tools/fuzz.sh" "${FUZZ_SECONDS:-20}"
