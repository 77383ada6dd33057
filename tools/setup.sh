#!/usr/bin/env bash
# Installs every Debian package the build, the demo and the tests need.
# Idempotent: packages already present are skipped; apt-get update runs once.
set -euo pipefail
# Scripts and tests call: python3 (sync-check, close_window, craft.py), imagemagick (montage in
# contact-sheet, convert in sync-check), ffmpeg/ffprobe, 7zz (7zip), xdotool, xvfb-run, parallel;
# llvm puts llvm-symbolizer on PATH for the sanitizers' stack traces; ccache is picked up by CMake;
# openssh-server and rsync: export-parallel's render hosts (its test starts an sshd on 127.0.0.1);
# time: GNU time, the peak memory of bench/hires.
packages=(build-essential cmake ninja-build pkg-config ccache libsdl1.2-compat-dev libfltk1.3-dev
  libglew-dev libglu1-mesa-dev libgl1-mesa-dri libarchive-dev liblzma-dev libstb-dev libsndfile1-dev
  libfftw3-dev libgtest-dev libgmock-dev libbenchmark-dev libassimp-dev libopenmpt-dev
  xvfb xauth 7zip ffmpeg fonts-dejavu-core vorbis-tools xdotool imagemagick python3
  clang-14 libclang-rt-14-dev llvm glslang-tools parallel rsync
  openssh-server openssh-client time)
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
