#!/usr/bin/env bash
# Builds everything and runs all tests: unit tests, GL tests under Xvfb with
# Mesa's software renderer, and the end-to-end runs of the halvane binary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh"
cd "$root/build"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j2 "$@"
