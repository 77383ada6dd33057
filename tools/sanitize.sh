#!/usr/bin/env bash
# Configures and builds the sanitizer tree build-asan with clang: everything
# under AddressSanitizer (leak checking included) and UndefinedBehaviorSanitizer
# and instrumented for libFuzzer, -O1. Builds the given targets, by default the
# test programs, halvane, the tools the end-to-end tests run (trackc, the
# forge, the importer, the packer) and the fuzz targets (tools/test.sh runs
# the tests there, tools/fuzz.sh the fuzz targets).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DHALVANE_SANITIZE=ON -DHALVANE_FUZZ=ON >/dev/null
if [ $# -eq 0 ]; then
  mapfile -t fuzzers < <(cd "$root/tests/fuzz" && ls -- *Fuzz.cpp | sed 's/\.cpp$//')
  set -- unit_tests gl_tests halvane trackc trackc_tests halvane-forge halvane-import halvane-pack FuzzSeeds \
    "${fuzzers[@]}"
fi
nice cmake --build "$root/build-asan" -j2 --target "$@"
