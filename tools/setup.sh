#!/usr/bin/env bash
# Installs every Debian package the build, the demo and the tests need.
# Idempotent: packages already present are skipped; apt-get update runs once.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl1.2-compat-dev libfltk1.3-dev
  libglew-dev libglu1-mesa-dev libgl1-mesa-dri libarchive-dev liblzma-dev libstb-dev libsndfile1-dev
  libfftw3-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth 7zip ffmpeg fonts-dejavu-core
  vorbis-tools xdotool clang-14 libclang-rt-14-dev glslang-tools parallel libassimp-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
