#!/usr/bin/env bash
# Installs the Debian packages the library, its tests and benchmarks need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  build-essential clang cmake pkg-config python3 \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  libcairo2-dev libpng-dev libjpeg-dev libwebp-dev zlib1g-dev libharfbuzz-dev libunibreak-dev libfribidi-dev \
  libgl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglx-mesa0 \
  openjdk-17-jdk-headless junit5 \
  g++-mingw-w64-x86-64 mingw-w64 wine wine64 xvfb
